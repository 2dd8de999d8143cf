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
int timeFilterDays(TZefTimeFilter filter);

// Texts are compared by the learning rules after lower-casing and trimming both sides.
QString normalisedText(const QString &text);
inline bool sameText(const QString &a, const QString &b) { return normalisedText(a) == normalisedText(b); }

// The expressions whose expression and translation are both non-empty after trimming, in glossary order.
std::vector<TKtGlossary> learningGlossaryFrom(const std::vector<TKtGlossary> &glossary);
// Reads the glossary file (created empty when missing) and keeps the usable expressions.
// A damaged file gives no expressions and false (with the container's message unless quiet).
bool loadLearningGlossary(const QString &path, std::vector<TKtGlossary> &learnGlossary, bool quiet = false);

// Whether an expression created at `created` passes a filter of `days` days at time `now`:
// everything passes 0 days, otherwise it must be created at or after floor(now - days).
bool passesTimeFilter(TDateTime created, int days, TDateTime now);

enum class TZefTextField { Translation, Expression };
// Stable sort by the field, comparing UTF-16 code units.
void sortLearningGlossary(std::vector<TKtGlossary> &glossary, TZefTextField field);
void sortLearningGlossaryById(std::vector<TKtGlossary> &glossary);
// Index of the first record with that id, or -1.
int findGlossaryRecord(const std::vector<TKtGlossary> &glossary, qint32 id);

// Calendar helpers for day records (days since 1899-12-30).
QDate learnDayToDate(TDateTime day);
TDateTime dateToLearnDay(const QDate &date);
// The learning-record date of a moment: its whole day.
TDateTime learnDayOf(TDateTime moment);

} // namespace verbo
