#include "learning/exercises.h"

#include "core/md5.h"
#include "learning/randomsource.h"

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

const QString &fieldOf(const GlossaryEntry &g, TextField field)
{
    return field == TextField::Translation ? g.translation : g.expression;
}

} // namespace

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
    return md5.finish()[0] & 31;
}

QString hiddenExpression(const QString &expression)
{
    QString out(expression.size(), QLatin1Char('*'));
    for (qsizetype i = 0; i < expression.size(); ++i) {
        if (expression.at(i) == QLatin1Char(' '))
            out[i] = QLatin1Char('_');
    }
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
        const bool repeat = havePrevious && norm == previous;
        previous = norm;
        havePrevious = true;
        if (repeat)
            continue;
        if (!q.isEmpty() && !lower.contains(q))
            continue;
        ++m_total;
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
    if (int(others.size()) < wanted)
        return options;

    std::vector<qint32> ids{askedId};
    const int n = int(learnGlossary.size());
    while (int(ids.size()) < wanted + 1) {
        const qint32 id = learnGlossary[size_t(random.uniform(0, n - 1))].id;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }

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
    QString letters = expression.trimmed().toUpper();
    std::sort(letters.begin(), letters.end());
    const QString typed = input.toUpper();
    PoolCheck check;
    for (QChar c : typed) {
        const qsizetype at = letters.indexOf(c);
        if (at < 0) {
            check.valid = false;
            break;
        }
        letters.remove(at, 1);
    }
    QStringList parts;
    parts.reserve(letters.size());
    for (QChar c : letters)
        parts << (c == QLatin1Char(' ') ? QStringLiteral("_") : QString(c));
    check.pool = parts.join(QLatin1Char(' '));
    return check;
}

int countdownSeconds(qint64 elapsedMs)
{
    const double left = double(kCountdownMs - std::clamp<qint64>(elapsedMs, 0, kCountdownMs)) / 1000.0;
    return int(std::lround(left));
}

// ---- Mask -------------------------------------------------------------------------------------

namespace {
// Whether the j-th non-space character is shown under the mask of the given phase.
bool maskShows(int j, int phase) { return (j % 2 == 0) == (phase == 1); }
} // namespace

QString maskOf(const QString &expression, int phase)
{
    const QString text = expression.trimmed();
    QString out;
    out.reserve(text.size());
    int j = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            out += QLatin1Char('_');
            continue;
        }
        out += maskShows(j++, phase) ? c : QLatin1Char('*');
    }
    return out;
}

MaskCheck checkMask(const QString &expression, const QString &input, int phase)
{
    const QString text = expression.trimmed().toLower();
    const QString typed = input.toLower();
    MaskCheck check;
    int j = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i >= text.size()) {
            check.valid = false;
            break;
        }
        const QChar want = text.at(i);
        const QChar got = typed.at(i);
        bool ok;
        if (want == QLatin1Char(' ')) {
            ok = got == QLatin1Char(' ');
        } else {
            ok = maskShows(j++, phase) ? got == want : got != QLatin1Char(' ');
        }
        if (!ok) {
            check.valid = false;
            break;
        }
        check.validated = int(i + 1);
    }
    return check;
}

} // namespace verbo
