/*
 * Helpers for the exercise screens: splitting text into user-perceived characters, deciding per
 * exercise what a question shows, a search grid over the learning glossary, drawing answer
 * options, and checking typed answers against a letter pool or a partial mask. Character work goes
 * through textCharacters, so a letter with combining marks counts as one character. Only
 * SearchGrid keeps state: its query, rows and selection persist until reset or the next differing
 * search.
 */
#include "learning/exercises.h"

#include "core/md5.h"
#include "core/randomsource.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

const QString &fieldOf(const GlossaryEntry &g, TextField field)
{
    return field == TextField::Translation ? g.translation : g.expression;
}

const QString kSpace = QStringLiteral(" ");

// Ascending order of Unicode code points (UTF-16 order puts U+E000..U+FFFF after the
// characters outside the Basic Multilingual Plane).
bool codePointLess(const QString &a, const QString &b)
{
    const QList<uint> ua = a.toUcs4(), ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

} // namespace

std::vector<QString> textCharacters(const QString &text)
{
    std::vector<QString> out;
    out.reserve(size_t(text.size()));
    // Splits at grapheme boundaries, so a base letter with combining marks or a surrogate pair
    // stays one piece.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        if (end > start)
            out.push_back(text.mid(start, end - start));
        start = end;
    }
    if (start < text.size()) // not reached: the end of a text is always a boundary
        out.push_back(text.mid(start));
    return out;
}

bool questionShowsSignPicture(int k) { return k >= 0 && k < kExUnmatched; }
bool exerciseIsMaskable(int k) { return k == kExTypeTranslation || k == kExSelectTranslation; }
bool exerciseSpeaksQuestion(int k) { return k == kExTypeTranslation || k == kExSelectTranslation || k == kExCountdown; }
bool exerciseHasOptions(int k)
{
    return k == kExSelectTranslation || k == kExSelectExpression || k == kExUnmatched || k == kExRelated;
}
bool exerciseTypesExpression(int k) { return k == kExLetterPool || k == kExCountdown || k == kExMask; }

QString exerciseHintKey(int k)
{
    return QStringLiteral("[Learning Centre Window]labelHelp_Exercise%1_Caption").arg(k + 1);
}

int signPictureIndex(const QString &expression)
{
    Md5 md5;
    md5.add(expression.toUtf8().toBase64());
    // Only the low five bits of the first digest byte are kept, giving an index of 0 to 31 that is
    // the same for the same expression.
    return md5.finish()[0] & 31;
}

QString hiddenExpression(const QString &expression)
{
    QString out;
    // Each character becomes one mark, a space '_' and anything else '*', so 'ab c' becomes
    // '**_*'.
    for (const QString &c : textCharacters(expression))
        out += c == kSpace ? QLatin1Char('_') : QLatin1Char('*');
    return out;
}

QString questionText(int k, const GlossaryEntry &asked)
{
    switch (k) {
    case kExTypeTranslation:
    case kExSelectTranslation:
        return asked.expression;
    case kExUnmatched:
    case kExRelated:
        return QString();
    default:
        return asked.translation;
    }
}

// ---- Search grid ------------------------------------------------------------------------------

void SearchGrid::reset()
{
    m_query = QStringLiteral("*");
    m_rows.clear();
    m_total = 0;
    m_selected = -1;
}

bool SearchGrid::search(const std::vector<GlossaryEntry> &sortedGlossary, const QString &input, bool selectFirst)
{
    const QString q = normalisedText(input);
    // An unchanged normalised query returns false and leaves rows, total and selection as they
    // are.
    if (q == m_query)
        return false;
    m_query = q;
    m_rows.clear();
    m_total = 0;
    QString previous;
    bool havePrevious = false;
    for (const GlossaryEntry &g : sortedGlossary) {
        const QString &text = fieldOf(g, m_field);
        const QString lower = text.toLower();
        const QString norm = lower.trimmed();
        // Only a text equal, after lowering and trimming, to the one just before it is skipped, so
        // duplicates are dropped only when the glossary is sorted by this field.
        const bool repeat = havePrevious && norm == previous;
        previous = norm;
        havePrevious = true;
        if (repeat)
            continue;
        if (!q.isEmpty() && !lower.contains(q))
            continue;
        ++m_total;
        // All matches are counted in the total, but only the first kSearchRows are kept.
        if (int(m_rows.size()) < kSearchRows)
            m_rows.push_back({g.id, text});
    }
    m_selected = selectFirst && !m_rows.empty() ? 0 : -1;
    return true;
}

void SearchGrid::select(int row) { m_selected = row >= 0 && row < int(m_rows.size()) ? row : -1; }

QString formatResultLabel(const QString &templ, int first, int shown, int total, const QString &query)
{
    const int numbers[3] = {first, shown, total};
    int nextNumber = 0;
    bool textDone = false;
    QString out;
    out.reserve(templ.size() + query.size() + 16);
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        // Placeholders are case-insensitive: up to three %d take first, shown and total in that
        // order and one %s takes the query; further ones are copied as written. Example: '%d-%d of
        // %d for %s' gives '1-10 of 57 for cat'.
        if (c == QLatin1Char('%') && i + 1 < templ.size()) {
            const QChar t = templ.at(i + 1).toLower();
            if (t == QLatin1Char('d') && nextNumber < 3) {
                out += QString::number(numbers[nextNumber++]);
                ++i;
                continue;
            }
            if (t == QLatin1Char('s') && !textDone) {
                out += query;
                textDone = true;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString SearchGrid::resultLabel(const QString &moreTemplate, const QString &noResultsText) const
{
    if (m_rows.empty())
        return noResultsText;
    return formatResultLabel(moreTemplate, 1, int(m_rows.size()), m_total, m_query);
}

// ---- Options ----------------------------------------------------------------------------------

std::vector<ExerciseOption> buildOptions(int k, qint32 askedId, const std::vector<GlossaryEntry> &learnGlossary,
                                         RandomSource &random)
{
    std::vector<ExerciseOption> options;
    if (!exerciseHasOptions(k) || learnGlossary.empty())
        return options;
    // Unmatched needs three other expressions, the other option exercises four.
    const int wanted = k == kExUnmatched ? 3 : 4;

    // Drawing until the list is full needs that many other expressions.
    std::vector<qint32> others;
    for (const GlossaryEntry &g : learnGlossary) {
        if (g.id != askedId && std::find(others.begin(), others.end(), g.id) == others.end()) {
            others.push_back(g.id);
            if (int(others.size()) >= wanted)
                break;
        }
    }
    // Without enough distinct other ids the drawing loop below could never finish, so no options
    // are returned.
    if (int(others.size()) < wanted)
        return options;

    std::vector<qint32> ids{askedId};
    const int n = int(learnGlossary.size());
    while (int(ids.size()) < wanted + 1) {
        // Draws at random, discarding ids already taken; ids[0] stays the asked one.
        const qint32 id = learnGlossary[size_t(random.uniform(0, n - 1))].id;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }

    // Unmatched gives seven options: the asked entry on one random side and the three others on
    // both sides. Related gives six: three on side 0 and three on side 1, the asked entry on both.
    // The others give five, on side 1 for select-expression and side 0 otherwise.
    if (k == kExUnmatched) {
        const int askedSide = random.uniform(0, 1);
        options = {{ids[0], askedSide}, {ids[1], 0}, {ids[2], 0}, {ids[3], 0}, {ids[1], 1}, {ids[2], 1}, {ids[3], 1}};
    } else if (k == kExRelated) {
        options = {{ids[0], 0}, {ids[1], 0}, {ids[2], 0}, {ids[3], 1}, {ids[4], 1}, {ids[0], 1}};
    } else {
        for (qint32 id : ids)
            options.push_back({id, k == kExSelectExpression ? 1 : 0});
    }
    const int e = int(options.size());
    // Each position is swapped with a randomly drawn one, mixing the order.
    for (int i = 0; i < e; ++i)
        std::swap(options[size_t(i)], options[size_t(random.uniform(0, e - 1))]);
    return options;
}

QString optionText(int k, const ExerciseOption &option, const GlossaryEntry &record)
{
    switch (k) {
    case kExSelectTranslation:
        return record.translation;
    case kExSelectExpression:
        return record.expression;
    default:
        return option.side == 1 ? record.expression : record.translation;
    }
}

// ---- Letter pool ------------------------------------------------------------------------------

PoolCheck checkLetterPool(const QString &expression, const QString &input)
{
    // The pool is the trimmed, uppercased expression sorted by code point. Example: expression 'ab
    // a' and input 'b' leave space, A, A, shown as '_ A A'.
    std::vector<QString> letters = textCharacters(expression.trimmed().toUpper());
    std::sort(letters.begin(), letters.end(), codePointLess);
    PoolCheck check;
    // Every typed character takes its letter out of the pool, also after one that was not there.
    for (const QString &c : textCharacters(input.toUpper())) {
        const auto at = std::find(letters.begin(), letters.end(), c);
        if (at == letters.end()) {
            check.valid = false;
            continue;
        }
        letters.erase(at);
    }
    QStringList parts;
    parts.reserve(qsizetype(letters.size()));
    for (const QString &c : letters)
        parts << (c == kSpace ? QStringLiteral("_") : c);
    check.pool = parts.join(QLatin1Char(' '));
    return check;
}

int countdownSeconds(qint64 elapsedMs)
{
    // Elapsed time is clamped to 0..kCountdownMs and the rest rounded to the nearest second,
    // halves away from zero.
    const double left = double(kCountdownMs - std::clamp<qint64>(elapsedMs, 0, kCountdownMs)) / 1000.0;
    return int(std::lround(left));
}

// ---- Mask -------------------------------------------------------------------------------------

namespace {
// Whether the j-th non-space character is shown under the mask of the given phase.
bool maskShows(int j, int phase) { return (j % 2 == 0) == (phase == 1); }
} // namespace

namespace {

// The mask of the expression as it is stored (outer spaces included), one piece per character.
std::vector<QString> maskPieces(const std::vector<QString> &characters, int phase)
{
    std::vector<QString> pieces;
    pieces.reserve(characters.size());
    // j counts only non-space characters, so phase 1 shows the 1st, 3rd, 5th of them and phase 0
    // the 2nd, 4th; for 'ab cd' phase 1 gives 'a*_c*'.
    int j = 0;
    for (const QString &c : characters) {
        if (c == kSpace)
            pieces.push_back(QStringLiteral("_"));
        else
            pieces.push_back(maskShows(j++, phase) ? c : QStringLiteral("*"));
    }
    return pieces;
}

} // namespace

QString maskOf(const QString &expression, int phase)
{
    QString out;
    for (const QString &piece : maskPieces(textCharacters(expression), phase))
        out += piece;
    return out;
}

MaskCheck checkMask(const QString &expression, const QString &input, int phase)
{
    const std::vector<QString> characters = textCharacters(expression);
    const std::vector<QString> pieces = maskPieces(characters, phase);
    const std::vector<QString> typed = textCharacters(input);
    MaskCheck check;
    int j = 0;
    // Typed text is compared position by position, ignoring case: a space must be a space, a shown
    // character must match and a hidden one may be anything but a space.
    for (size_t i = 0; i < typed.size(); ++i) {
        if (i >= characters.size()) {
            check.valid = false;
            break;
        }
        const QString want = characters[i].toLower();
        const QString got = typed[i].toLower();
        bool ok;
        if (want == kSpace) {
            ok = got == kSpace;
        } else {
            ok = maskShows(j++, phase) ? got == want : got != kSpace;
        }
        // Checking stops at the first mistake or at input longer than the expression; validated is
        // the count of leading characters that passed.
        if (!ok) {
            check.valid = false;
            break;
        }
        check.validated = int(i + 1);
        // Adds the UTF-16 length of each passed piece, so a shown character of two code units
        // counts two while '*' and '_' count one.
        check.coveredLength += int(pieces[i].size());
    }
    return check;
}

} // namespace verbo
