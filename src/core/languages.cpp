/*
 * Reads the language list from a text resource of semicolon-separated lines and looks entries up
 * by code. It also maps flag indexes to picture paths. parseLanguageList stores codes in upper
 * case, so languageName finds them whatever the case or spacing of its argument, while flagIndex
 * needs the exact upper-case form.
 */
#include "core/languages.h"

#include <QFile>
#include <QList>

namespace verbo {

std::vector<LanguageList> parseLanguageList(const QByteArray &text)
{
    std::vector<LanguageList> list;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QList<QByteArray> fields = raw.trimmed().split(';');
        if (fields.size() != 3)
            continue;
        bool ok = false;
        // Example: " de ; German ; 3 " gives code "DE", name "German" and flagIndex 2.
        const int n = fields.at(2).trimmed().toInt(&ok);
        const QByteArray code = fields.at(0).trimmed().toUpper();
        if (!ok || n < 1 || code.isEmpty())
            continue;
        LanguageList entry;
        entry.code = code;
        entry.name = fields.at(1).trimmed();
        entry.flagIndex = n - 1;
        list.push_back(entry);
    }
    return list;
}

std::vector<LanguageList> loadLanguageList()
{
    QFile f(QStringLiteral(":/lang/languages.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseLanguageList(f.readAll());
}

static const LanguageList *findLanguage(const std::vector<LanguageList> &list, const QString &code)
{
    // Trimmed, upper-cased and narrowed to Latin-1 so it compares with the stored upper-case
    // codes.
    const QByteArray c = code.trimmed().toUpper().toLatin1();
    for (const LanguageList &l : list)
        if (l.code == c)
            return &l;
    return nullptr;
}

int flagIndex(const std::vector<LanguageList> &list, const QString &code)
{
    for (const LanguageList &l : list) {
        if (QLatin1String(l.code) == code)
            return l.flagIndex;
    }
    return -1;
}

QString languageName(const std::vector<LanguageList> &list, const QString &code)
{
    const LanguageList *l = findLanguage(list, code);
    return l ? QString::fromLatin1(l->name) : QString();
}

QString flagImagePath(int flagIndex)
{
    // The index is the picture's file name: 5 gives ":/images/flags/5.png".
    if (flagIndex < 0)
        return QString();
    return QStringLiteral(":/images/flags/%1.png").arg(flagIndex);
}

} // namespace verbo
