/*
 * Prepares glossary expressions for the learning exercises and converts the times used by day
 * records. Only entries whose expression and translation both survive trimming are kept, and
 * loading applies that filter to whatever the glossary file gave. The other helpers work on those
 * vectors: they sort stably by a text field or by id, search linearly for an id, and test creation
 * times against a time filter. Times are day counts as doubles since 1899-12-30, so taking the
 * floor of one yields its day.
 */
#include "learning/learningglossary.h"

#include "core/datafile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {
// Day zero of DateTime values; fractions of a day are the time of day.
const QDate kEpoch(1899, 12, 30);
}

int timeFilterDays(TimeFilter filter)
{
    const int i = int(filter);
    // Any enum value outside the table is treated as 0 days, which passesTimeFilter turns into
    // "everything passes".
    return i >= 0 && i < int(kTimeFilterDays.size()) ? kTimeFilterDays[size_t(i)] : 0;
}

QString normalisedText(const QString &text) { return text.toLower().trimmed(); }

std::vector<GlossaryEntry> learningGlossaryFrom(const std::vector<GlossaryEntry> &glossary)
{
    std::vector<GlossaryEntry> out;
    out.reserve(glossary.size());
    for (const GlossaryEntry &g : glossary) {
        // Whitespace-only texts count as empty, so such entries cannot be practised.
        if (!g.expression.trimmed().isEmpty() && !g.translation.trimmed().isEmpty())
            out.push_back(g);
    }
    return out;
}

bool loadLearningGlossary(const QString &path, std::vector<GlossaryEntry> &learnGlossary, bool quiet)
{
    learnGlossary.clear();
    // A missing file is created before reading, so a first start reads an empty glossary instead
    // of failing.
    if (!QFileInfo::exists(path))
        ensureGlossaryFile(path);
    FileHeader header;
    std::vector<GlossaryEntry> all;
    const bool ok = loadGlossaryFile(path, header, all, quiet);
    // The filter is applied whatever the result of the load, and ok alone reports failure.
    learnGlossary = learningGlossaryFrom(all);
    return ok;
}

bool passesTimeFilter(DateTime created, int days, DateTime now)
{
    if (days <= 0)
        return true;
    // The cut-off is rounded down to a whole day. For example, now = 45000.75 with days = 7 gives
    // floor(44993.75) = 44993, so everything from the start of that day passes.
    return created >= std::floor(now - days);
}

void sortLearningGlossary(std::vector<GlossaryEntry> &glossary, TextField field)
{
    if (field == TextField::Translation) {
        // Comparison is QString's operator<, so upper-case letters sort before lower-case ones,
        // and equal texts keep their existing order.
        std::stable_sort(glossary.begin(), glossary.end(),
                         [](const GlossaryEntry &a, const GlossaryEntry &b) { return a.translation < b.translation; });
    } else {
        std::stable_sort(glossary.begin(), glossary.end(),
                         [](const GlossaryEntry &a, const GlossaryEntry &b) { return a.expression < b.expression; });
    }
}

void sortLearningGlossaryById(std::vector<GlossaryEntry> &glossary)
{
    std::stable_sort(glossary.begin(), glossary.end(),
                     [](const GlossaryEntry &a, const GlossaryEntry &b) { return a.id < b.id; });
}

int findGlossaryRecord(const std::vector<GlossaryEntry> &glossary, qint32 id)
{
    // This is a linear scan, so duplicate ids resolve to the earliest position.
    for (size_t i = 0; i < glossary.size(); ++i) {
        if (glossary[i].id == id)
            return int(i);
    }
    return -1;
}

QDate learnDayToDate(DateTime day)
{
    // NaN and infinities map to the epoch rather than reaching addDays.
    if (!std::isfinite(day))
        return kEpoch;
    const double d = std::floor(day);
    if (d < -700000.0 || d > 3000000.0) // outside the years 0100..9999
        return kEpoch;
    return kEpoch.addDays(qint64(d));
}

// Any time of day is dropped: the result is always a whole number of days.
DateTime dateToLearnDay(const QDate &date) { return DateTime(kEpoch.daysTo(date)); }

DateTime learnDayOf(DateTime moment) { return std::floor(moment); }

} // namespace verbo
