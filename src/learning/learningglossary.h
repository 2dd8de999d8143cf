// The learning glossary: the expressions of the glossary that can be practised, the time
// filters of the Learning Centre and the orders the exercises need.
#pragma once

#include "core/records.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace verbo {

// The six time filters, in menu order, and the number of days each stands for.
enum class TimeFilter { AllTimes, Last24Hours, Last7Days, Last14Days, Last30Days, Last90Days };
constexpr std::array<int, 6> kTimeFilterDays{0, 1, 7, 14, 30, 90};
int timeFilterDays(TimeFilter filter);

// Texts are compared by the learning rules after lower-casing and trimming both sides.
QString normalisedText(const QString &text);
inline bool sameText(const QString &a, const QString &b) { return normalisedText(a) == normalisedText(b); }

// The expressions whose expression and translation are both non-empty after trimming, in glossary order.
std::vector<GlossaryEntry> learningGlossaryFrom(const std::vector<GlossaryEntry> &glossary);
// Reads the glossary file (created empty when missing) and keeps the usable expressions.
// A damaged file gives no expressions and false (with the container's message unless quiet).
bool loadLearningGlossary(const QString &path, std::vector<GlossaryEntry> &learnGlossary, bool quiet = false);

// Whether an expression created at `created` passes a filter of `days` days at time `now`:
// everything passes 0 days, otherwise it must be created at or after floor(now - days).
bool passesTimeFilter(DateTime created, int days, DateTime now);

enum class TextField { Translation, Expression };
// Stable sort by the field, comparing UTF-16 code units.
void sortLearningGlossary(std::vector<GlossaryEntry> &glossary, TextField field);
void sortLearningGlossaryById(std::vector<GlossaryEntry> &glossary);
// Index of the first record with that id, or -1.
int findGlossaryRecord(const std::vector<GlossaryEntry> &glossary, qint32 id);

// Calendar helpers for day records (days since 1899-12-30).
QDate learnDayToDate(DateTime day);
DateTime dateToLearnDay(const QDate &date);
// The learning-record date of a moment: its whole day.
DateTime learnDayOf(DateTime moment);

} // namespace verbo
