// The record layouts of the learning file: header A (days, kind 61), header B (items,
// kind 62), then the day records (160 bytes each) and the items (40 bytes each).
#pragma once

#include "core/datafile.h"
#include "core/recordstream.h"
#include "learning/learningrecords.h"

namespace verbo {

constexpr int kLearnDaySize = kLearnDayRecordSize;
constexpr int kLearnItemSize = kLearnItemRecordSize;

void writeLearnDay(RecordStream &stream, const LearningDay &day);
LearningDay readLearnDay(RecordStream &stream);
void writeLearnItem(RecordStream &stream, const LearningItem &item);
LearningItem readLearnItem(RecordStream &stream);

} // namespace verbo
