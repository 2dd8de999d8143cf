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
enum class TZefTimeFilter { AllTimes, Last24Hours, Last7Days, Last14Days, Last30Days, Last90Days };
constexpr std::array<int, 6> kTimeFilterDays{0, 1, 7, 14, 30, 90};
int TimeFilterDays(TZefTimeFilter filter);

// Texts are compared by the learning rules after lower-casing and trimming both sides.
QString NormalisedText(const QString &text);
inline bool SameText(const QString &a, const QString &b) { return NormalisedText(a) == NormalisedText(b); }

// The expressions whose expression and translation are both non-empty after trimming, in glossary order.
std::vector<TKtGlossary> LearningGlossaryFrom(const std::vector<TKtGlossary> &glossary);
// Reads the glossary file (created empty when missing) and keeps the usable expressions.
// A damaged file gives no expressions and false (with the container's message unless quiet).
bool LoadLearningGlossary(const QString &path, std::vector<TKtGlossary> &learnGlossary, bool quiet = false);

// Whether an expression created at `created` passes a filter of `days` days at time `now`:
// everything passes 0 days, otherwise it must be created at or after floor(now - days).
bool PassesTimeFilter(TDateTime created, int days, TDateTime now);

enum class TZefTextField { Translation, Expression };
// Stable sort by the field, comparing UTF-16 code units.
void SortLearningGlossary(std::vector<TKtGlossary> &glossary, TZefTextField field);
void SortLearningGlossaryById(std::vector<TKtGlossary> &glossary);
// Index of the first record with that id, or -1.
int FindGlossaryRecord(const std::vector<TKtGlossary> &glossary, qint32 id);

// Calendar helpers for day records (days since 1899-12-30).
QDate LearnDayToDate(TDateTime day);
TDateTime DateToLearnDay(const QDate &date);
// The learning-record date of a moment: its whole day.
TDateTime LearnDayOf(TDateTime moment);

} // namespace verbo
