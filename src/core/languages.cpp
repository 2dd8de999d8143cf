#include "core/languages.h"

#include <QFile>
#include <QList>

namespace verbo {

std::vector<TZeflangList> parseLanguageList(const QByteArray &text)
{
    std::vector<TZeflangList> list;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QList<QByteArray> fields = raw.trimmed().split(';');
        if (fields.size() != 3)
            continue;
        bool ok = false;
        const int n = fields.at(2).trimmed().toInt(&ok);
        const QByteArray code = fields.at(0).trimmed().toUpper();
        if (!ok || n < 1 || code.isEmpty())
            continue;
        TZeflangList entry;
        entry.code = code;
        entry.name = fields.at(1).trimmed();
        entry.flagIndex = n - 1;
        list.push_back(entry);
    }
    return list;
}

std::vector<TZeflangList> loadLanguageList()
{
    QFile f(QStringLiteral(":/lang/languages.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseLanguageList(f.readAll());
}

static const TZeflangList *findLanguage(const std::vector<TZeflangList> &list, const QString &code)
{
    const QByteArray c = code.trimmed().toUpper().toLatin1();
    for (const TZeflangList &l : list)
        if (l.code == c)
            return &l;
    return nullptr;
}

int flagIndex(const std::vector<TZeflangList> &list, const QString &code)
{
    const TZeflangList *l = findLanguage(list, code);
    return l ? l->flagIndex : -1;
}

QString languageName(const std::vector<TZeflangList> &list, const QString &code)
{
    const TZeflangList *l = findLanguage(list, code);
    return l ? QString::fromLatin1(l->name) : QString();
}

QString flagImagePath(int flagIndex)
{
    if (flagIndex < 0)
        return QString();
    return QStringLiteral(":/images/flags/%1.png").arg(flagIndex);
}

} // namespace verbo
