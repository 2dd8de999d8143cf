/*
 * Keeps one process-wide table of interface texts keyed by case-folded "[Section]name" keys.
 * loadLanguage("EN") empties the table and fills it from the English file. Any other language is
 * read with readSource and parsed by parseLanguageText, and it only overwrites texts whose keys
 * English already has, so English remains the fallback for untranslated keys. localText loads
 * English on first use and reports unknown keys to the handler or the log. After each successful
 * load, Qt's own catalog is swapped to follow the same language.
 */
#include "core/localisation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>
#include <QVector>

namespace verbo {
namespace {

// A language file is a few hundred short lines; anything far larger is not one.
constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

// keys and texts are parallel arrays, and index maps each folded key to their shared position, so
// add must keep all three in step.
struct LanguageTable {
    QVector<QString> keys;
    QVector<QString> texts;
    QHash<QString, int> index; // folded key -> position
    bool loaded = false;
    QString code = QStringLiteral("EN"); // the language last loaded

    // Leaves loaded and code untouched; loadLanguage sets those itself.
    void clear()
    {
        keys.clear();
        texts.clear();
        index.clear();
    }
    // Folding makes "[menu]Open" and "[Menu]open" the same entry.
    int find(const QString &key) const { return index.value(key.toCaseFolded(), -1); }
    void add(const QString &key, const QString &text)
    {
        // Inserted before appending, so the position is the index the new key and text are about
        // to take.
        index.insert(key.toCaseFolded(), int(keys.size()));
        keys.append(key);
        texts.append(text);
    }
};

LanguageTable &table()
{
    static LanguageTable t;
    return t;
}

std::function<void(const QString &)> &missingKeyHandler()
{
    static std::function<void(const QString &)> h;
    return h;
}

// An empty list means the default folders are used; setLanguageFolders fills it.
QStringList &folderOverride()
{
    static QStringList f;
    return f;
}

bool isBuiltIn(const QString &code)
{
    // These three are read from the program's resources; every other code is looked for on disk.
    return code == QLatin1String("EN") || code == QLatin1String("ES") || code == QLatin1String("HU");
}

// Codes name files, so they are plain names: letters, digits, "-" and "_".
bool isSafeCode(const QString &code)
{
    // Anchored, 1 to 16 characters, so no slash or dot can reach the file path built from it.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    return re.match(code).hasMatch();
}

// The text decoded from UTF-8, or a null string when the bytes are not valid UTF-8.
QString decodeStrict(const QByteArray &bytes)
{
    // Valid UTF-8 survives the round trip unchanged; invalid bytes become replacement characters,
    // so the re-encoded bytes differ.
    const QString s = QString::fromUtf8(bytes);
    if (s.toUtf8() != bytes)
        return QString();
    return s;
}

// Path of the file C.lng for code, found without regard to the case of its name.
QString findLanguageFile(const QString &code)
{
    // In each folder the exact name is tried first, then a case-insensitive match. The first
    // folder with a match wins.
    const QString wanted = code + QStringLiteral(".lng");
    for (const QString &folder : languageFolders()) {
        const QDir dir(folder);
        const QString exact = dir.filePath(wanted);
        if (QFileInfo(exact).isFile())
            return exact;
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
    }
    return QString();
}

bool readSource(const QString &code, QByteArray *content)
{
    QString path;
    // Built-in files are named in lower case: "ES" reads ":/lang/es.lng".
    if (isBuiltIn(code))
        path = QStringLiteral(":/lang/") + code.toLower() + QStringLiteral(".lng");
    else
        path = findLanguageFile(code);
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    // Oversized files are refused before anything is read.
    if (size > kMaxLanguageFileSize)
        return false;
    // Room for the file as it is and one byte more: a file that changes while it is read
    // is not taken.
    *content = f.read(size + 1);
    return content->size() == size && f.error() == QFileDevice::NoError;
}

QPointer<QTranslator> &toolkitTranslator()
{
    static QPointer<QTranslator> translator;
    return translator;
}

QString &toolkitCode()
{
    static QString code;
    return code;
}

// Qt's own texts (file dialogs, context menus, standard buttons) follow the language of
// the table: its qtbase catalog is installed in place of the previous one (English needs
// none). Without a catalog for the language Qt stays English.
void followWithToolkitTexts(const QString &code)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is nothing to install into, and an unchanged code needs
    // no swap.
    if (!app || code == toolkitCode())
        return;
    if (QTranslator *old = toolkitTranslator()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // Recorded before loading. On failure it is set back to "EN", so a later request for the same
    // code tries again.
    toolkitCode() = code;
    if (code == QLatin1String("EN"))
        return;
    // Parented to the application, so it is freed with it as well.
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_") + code.toLower(),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        toolkitTranslator() = translator;
    } else {
        delete translator;
        toolkitCode() = QStringLiteral("EN");
    }
}

} // namespace

// Empty while no catalog is installed, even after a non-English table was loaded.
QString toolkitTranslationLanguage() { return toolkitTranslator() ? toolkitCode() : QString(); }

QList<LanguageEntry> parseLanguageText(const QByteArray &content)
{
    QList<LanguageEntry> entries;
    QByteArray data = content;
    // These three leading bytes are dropped before splitting, so they cannot join the first line's
    // text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString section;
    const QList<QByteArray> lines = data.split('\n');
    for (const QByteArray &raw : lines) {
        // Trimming also removes a trailing '\r', so files with CRLF line ends parse the same.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            // A header needs at least one character between the brackets. The brackets stay part
            // of the section, so "[Menu]" and "open" give the key "[Menu]open".
            if (line.endsWith(']') && line.size() > 2) {
                const QString header = decodeStrict(line);
                // A header that is not text names no section: its entries are dropped.
                section = header;
            }
            continue;
        }
        const int eq = line.indexOf('=');
        // Lines without '=', and lines before the first usable header, are skipped.
        if (eq < 0 || section.isEmpty())
            continue;
        const QString name = decodeStrict(line.left(eq).trimmed());
        QByteArray value = line.mid(eq + 1).trimmed();
        // The two characters backslash and n become one carriage return: "a\\nb" yields "a", CR,
        // "b".
        value.replace("\\n", "\r");
        const QString text = decodeStrict(value);
        if (name.isEmpty() || text.isEmpty())
            continue;
        // A key that appears twice is appended twice; loadLanguage keeps the first for English and
        // lets the last win for other languages.
        entries.append({section + name, text});
    }
    return entries;
}

bool loadLanguage(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    LanguageTable &t = table();
    // Loading English always starts from an empty table, so switching back to English removes
    // every earlier translation.
    if (c == QLatin1String("EN")) {
        t.clear();
        t.loaded = true;
    } else if (!t.loaded) {
        // Every other language lies over English.
        loadLanguage(QStringLiteral("EN"));
    }
    // Checked after the English fallback is in place, so a refused code still leaves English
    // loaded.
    if (!isSafeCode(c))
        return false;
    QByteArray content;
    // If reading "EN" fails, the table stays empty but is marked loaded, so localText does not
    // retry.
    if (!readSource(c, &content))
        return false;
    const QList<LanguageEntry> entries = parseLanguageText(content);
    const bool base = c == QLatin1String("EN");
    for (const LanguageEntry &e : entries) {
        const int at = t.find(e.first);
        if (base) {
            if (at < 0)
                t.add(e.first, e.second);
        } else if (at >= 0) {
            t.texts[at] = e.second;
        }
    }
    // Only a successful load changes the current code and Qt's catalog.
    t.code = c;
    followWithToolkitTexts(c);
    return true;
}

QString currentLanguage() { return table().code; }

QString localText(const QString &key)
{
    LanguageTable &t = table();
    if (!t.loaded)
        loadLanguage(QStringLiteral("EN"));
    const int at = t.find(key);
    if (at >= 0)
        return t.texts.at(at);
    if (missingKeyHandler())
        missingKeyHandler()(key);
    else
        qWarning("Missing lang key: %s", qUtf8Printable(key));
    return QStringLiteral("X0");
}

QStringList interfaceLanguages()
{
    // The built-in three always come first. Codes found on disk follow in folder order and then
    // name order, without duplicates.
    QStringList codes{QStringLiteral("EN"), QStringLiteral("ES"), QStringLiteral("HU")};
    for (const QString &folder : languageFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &fi : files) {
            if (fi.suffix().compare(QLatin1String("lng"), Qt::CaseInsensitive) != 0)
                continue;
            const QString base = fi.completeBaseName();
            // Only two-character base names count: "de.lng" adds "DE", while "test.lng" and
            // "a.b.lng" are ignored.
            if (base.size() != 2 || !isSafeCode(base))
                continue;
            const QString code = base.toUpper();
            if (!codes.contains(code))
                codes.append(code);
        }
    }
    return codes;
}

void setMissingKeyHandler(std::function<void(const QString &key)> handler) { missingKeyHandler() = std::move(handler); }

QStringList languageFolders()
{
    // A non-empty override replaces the whole search list.
    if (!folderOverride().isEmpty())
        return folderOverride();
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        folders << data + QStringLiteral("/Verbosaurian/lang");
    // Languages installed for everyone, by a package or an administrator.
    const QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : system) {
        const QString folder = dir + QStringLiteral("/verbosaurian/lang");
        // The writable location already added its own folder above, so it is skipped here.
        if (dir != data && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

void setLanguageFolders(const QStringList &folders) { folderOverride() = folders; }

int languageTableSize() { return int(table().keys.size()); }

int firstDayOfWeek()
{
    bool ok = false;
    // Example: a text of " 1 " gives Monday, while "7" or "x" gives Sunday.
    const int day = localText(QStringLiteral("[Calendar]firstDayOfWeek")).trimmed().toInt(&ok);
    return ok && day >= 0 && day <= 6 ? day : 0;
}

QStringList calendarDayHeaders()
{
    static const char *const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int first = firstDayOfWeek();
    QStringList headers;
    for (int i = 0; i < 7; ++i)
        headers << localText(QStringLiteral("[Calendar]shortName") + QLatin1String(days[(first + i) % 7]));
    return headers;
}

QString monthName(int month)
{
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return QString();
    // Month 3 looks up "[Calendar]nameMarch".
    return localText(QStringLiteral("[Calendar]name") + QLatin1String(months[month - 1]));
}

QString replaceFirstNumber(const QString &text, int number)
{
    // Example: ("Page %D of 5", 2) gives "Page 2 of 5"; only the first marker is replaced.
    const int at = int(text.indexOf(QLatin1String("%d"), 0, Qt::CaseInsensitive));
    if (at < 0)
        return text;
    return text.left(at) + QString::number(number) + text.mid(at + 2);
}

} // namespace verbo
