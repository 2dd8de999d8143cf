/*
 * Builds the desktop files as bytes: the shared-mime-info package for the exchange file types, the
 * menu entry and the login entry. It works out where they belong under the data and config folders
 * and writes them there. registerShell ties these together: each file is written only when its
 * bytes differ, changes are recorded, and the mime and menu caches are refreshed only for the
 * kinds that changed. Both Exec lines go through desktopExecProgram, so a program path reaches the
 * desktop as one quoted argument. Errors of separate steps are joined line by line and do not stop
 * the later steps.
 */
#include "core/shellintegration.h"

#include "core/datafile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace verbo {
namespace {

// The table read by exchangeFileTypes, mimeInfoXml, desktopEntry and writeIcons. The .vrx row must
// stay, since mimeInfoXml singles it out by that extension.
const ExchangeFileType kTypes[] = {
    {".vrx", "application/x-verbosaurian-xml", "Verbosaurian XML", "Verbosaurian glossary", "Glosario de Verbosaurian",
     "Verbosaurian sz\xc3\xb3szedet"},
    {".vrb", "application/x-verbosaurian-backup", "Verbosaurian Backup", "Verbosaurian backup",
     "Copia de seguridad de Verbosaurian", "Verbosaurian biztons\xc3\xa1gi ment\xc3\xa9s"},
    {".vrn", "application/x-verbosaurian-note", "Verbosaurian Note", "Verbosaurian note", "Nota de Verbosaurian",
     "Verbosaurian jegyzet"},
    {".vrw", "application/x-verbosaurian-workbook", "Verbosaurian Workbook", "Verbosaurian workbook page",
     "P\xc3\xa1gina del cuaderno de Verbosaurian", "Verbosaurian munkaf\xc3\xbczet-oldal"},
};

// The root element of a glossary exchange file: an XML file of ours whatever its name.
const char kGlossaryRoot[] = "verbosaurian_glossary";

// The menu entry's texts in the languages the program speaks (UTF-8).
const char kMenuTexts[] =
    "GenericName=Vocabulary Trainer\n"
    "GenericName[es]=Entrenador de vocabulario\n"
    "GenericName[hu]=Sz\xc3\xb3kincsfejleszt\xc5\x91\n"
    "Comment=Learn the vocabulary of a foreign language\n"
    "Comment[es]=Aprende el vocabulario de un idioma extranjero\n"
    "Comment[hu]=Tanulja meg egy idegen nyelv sz\xc3\xb3kincs\xc3\xa9t\n"
    "Keywords=vocabulary;glossary;dictionary;flashcards;language;learning;words;translation;\n"
    "Keywords[es]=vocabulario;glosario;diccionario;tarjetas;idioma;aprender;palabras;traducci\xc3\xb3n;\n"
    "Keywords[hu]=sz\xc3\xb3kincs;sz\xc3\xb3szedet;sz\xc3\xb3t\xc3\xa1r;sz\xc3\xb3k\xc3\xa1rtya;nyelv;"
    "nyelvtanul\xc3\xa1s;szavak;ford\xc3\xadt\xc3\xa1s;\n";

// An empty argument falls back to the generic data location of QStandardPaths; a given folder is
// used as it is.
QString dataHomeOf(const QString &given)
{
    return given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : given;
}

QString configHomeOf(const QString &given)
{
    return given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : given;
}

// Without a QCoreApplication the running program's path is unknown. Empty is then returned, and
// registerShell reports it as an error.
QString programOf(const QString &given)
{
    if (!given.isEmpty())
        return given;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// Escapes a value of type string of a desktop entry.
QString escapeDesktopString(const QString &value)
{
    // Only backslash, newline, carriage return and tab are escaped, so a tab becomes the two
    // characters \t; every other character is copied.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes bytes to path unless it already holds them; *changed tells whether it wrote.
bool writeIfDifferent(const QString &path, const QByteArray &bytes, bool *changed, QString *error)
{
    *changed = false;
    // The size check lets a file of another length be replaced without reading it. A file that
    // cannot be opened, such as a missing one, is written.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.readAll() == bytes)
        return true;
    // Closed before the write so the read handle is not held while the file is replaced.
    current.close();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath creates all missing parents, for example icons/hicolor/scalable/apps on a fresh
    // account.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    // *changed becomes true only after writeFileAtomically succeeds.
    if (!writeFileAtomically(path, bytes, error))
        return false;
    *changed = true;
    return true;
}

// A null collector or an empty message is ignored, so callers need not check either before
// calling.
void appendError(QString *all, const QString &one)
{
    if (!all || one.isEmpty())
        return;
    if (!all->isEmpty())
        *all += QLatin1Char('\n');
    *all += one;
}

// A tool not on the PATH is skipped silently. A found one is started detached and never waited
// for, so its failure goes unreported.
void runTool(const char *name, const QString &folder)
{
    const QString exe = QStandardPaths::findExecutable(QLatin1String(name));
    if (!exe.isEmpty())
        QProcess::startDetached(exe, {folder});
}

// Example: application/x-a-b becomes application-x-a-b.
QString iconName(const char *mimeType)
{
    return QString::fromLatin1(mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Puts the program's and the file types' scalable icons from folder into the hicolor theme.
bool writeIcons(const QString &folder, const QString &dataHome, QString *error)
{
    // Index 0 is the program's own icon, which goes to apps/; each file type's icon goes to
    // mimetypes/.
    QStringList names{QLatin1String(kDesktopId)};
    for (const ExchangeFileType &t : kTypes)
        names << iconName(t.mimeType);
    bool ok = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names.at(i) + QStringLiteral(".svg");
        QFile source(folder + QLatin1Char('/') + name);
        // A missing icon is reported, but the remaining icons are still copied.
        if (!source.open(QIODevice::ReadOnly)) {
            appendError(error, QStringLiteral("the icon %1 is missing").arg(name));
            ok = false;
            continue;
        }
        const QString target = dataHome + QStringLiteral("/icons/hicolor/scalable/") +
                               (i == 0 ? QStringLiteral("apps/") : QStringLiteral("mimetypes/")) + name;
        bool changed = false;
        QString oneError;
        if (!writeIfDifferent(target, source.readAll(), &changed, &oneError)) {
            appendError(error, oneError);
            ok = false;
        }
    }
    return ok;
}

} // namespace

// count may be null. The pointer is to a static table and stays valid while the program runs.
const ExchangeFileType *exchangeFileTypes(int *count)
{
    if (count)
        *count = int(std::size(kTypes));
    return kTypes;
}

QByteArray mimeInfoXml()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const ExchangeFileType &t : kTypes) {
        // Only the glossary type is XML. It gets application/xml as parent and a root-element
        // match on kGlossaryRoot, so such a file is recognised whatever its extension.
        const bool glossary = qstrcmp(t.extension, ".vrx") == 0;
        xml += QByteArray("  <mime-type type=\"") + t.mimeType + "\">\n";
        xml += QByteArray("    <comment>") + t.comment + "</comment>\n";
        xml += QByteArray("    <comment xml:lang=\"es\">") + t.commentEs + "</comment>\n";
        xml += QByteArray("    <comment xml:lang=\"hu\">") + t.commentHu + "</comment>\n";
        if (glossary)
            xml += "    <sub-class-of type=\"application/xml\"/>\n";
        xml += QByteArray("    <icon name=\"") + iconName(t.mimeType).toLatin1() + "\"/>\n";
        xml += QByteArray("    <glob pattern=\"*") + t.extension + "\"/>\n";
        if (glossary)
            xml += QByteArray("    <root-XML namespaceURI=\"\" localName=\"") + kGlossaryRoot + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

QString desktopExecProgram(const QString &programPath)
{
    // Inside the double quotes ", `, $ and \ take a backslash; % is doubled as a field code
    // would otherwise begin; the string escapes of the entry come on top.
    QString quoted;
    // Example: /opt/a$b%c becomes /opt/a\$b%%c and is wrapped in double quotes. The string
    // escaping then doubles the backslash, giving "/opt/a\\$b%%c".
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return escapeDesktopString(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

QByteArray desktopEntry(const QString &programPath)
{
    QStringList mime;
    for (const ExchangeFileType &t : kTypes)
        mime << QString::fromLatin1(t.mimeType);
    const QString exec = desktopExecProgram(programPath);
    // The multi-argument arg fills %1, %2 and %3 in one pass, so percent signs inside the quoted
    // path are not substituted again. %1 appears twice: in the main Exec, followed by %f for the
    // file handed over, and in the osd action.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Verbosaurian\n") +
                          QString::fromUtf8(kMenuTexts) +
                          QStringLiteral("Exec=%1 %f\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "StartupNotify=true\n"
                                         "Categories=Education;Languages;Qt;\n"
                                         "MimeType=%3;\n"
                                         "Actions=osd;\n"
                                         "\n"
                                         "[Desktop Action osd]\n"
                                         "Name=On-screen menu\n"
                                         "Name[es]=Men\u00fa en pantalla\n"
                                         "Name[hu]=K\u00e9perny\u0151men\u00fc\n"
                                         "Exec=%1 --osd\n")
                              .arg(exec, QLatin1String(kDesktopId), mime.join(QLatin1Char(';')));
    return entry.toUtf8();
}

QByteArray autostartEntry(const QString &programPath)
{
    // Uses the same quoting as the menu entry but lists no MIME types, so this entry is never
    // offered as a file handler.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Verbosaurian\n"
                                         "Comment=Keeps Verbosaurian ready in the tray\n"
                                         "Exec=%1 -minimize\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopExecProgram(programPath), QLatin1String(kDesktopId));
    return entry.toUtf8();
}

QString mimePackagePath(const QString &dataHome)
{
    // Example: a given /d gives /d/mime/packages/verbosaurian.xml.
    return dataHomeOf(dataHome) + QStringLiteral("/mime/packages/verbosaurian.xml");
}

QString desktopEntryPath(const QString &dataHome)
{
    // Example: a given /d gives /d/applications/ followed by kDesktopId and .desktop.
    return dataHomeOf(dataHome) + QStringLiteral("/applications/") + QLatin1String(kDesktopId) +
           QStringLiteral(".desktop");
}

QString autostartEntryPath(const QString &configHome)
{
    return configHomeOf(configHome) + QStringLiteral("/autostart/verbosaurian.desktop");
}

bool runningInFlatpak(const QStringList &env, const QString &flatpakInfo)
{
    // "FLATPAK_ID=" is 11 characters long, so a variable with an empty value does not count.
    for (const QString &variable : env)
        if (variable.startsWith(QLatin1String("FLATPAK_ID=")) && variable.size() > 11)
            return true;
    // An empty flatpakInfo turns the file check off.
    return !flatpakInfo.isEmpty() && QFileInfo::exists(flatpakInfo);
}

bool installedWithDesktopFiles(const QString &programPath, const QStringList &env, const QString &flatpakInfo)
{
    if (runningInFlatpak(env, flatpakInfo))
        return true;
    if (programPath.isEmpty())
        return false;
    // Links are resolved, so a link elsewhere pointing into /usr/bin counts. When the file does
    // not exist, canonicalFilePath is empty and the absolute path is used instead.
    const QFileInfo program(programPath);
    const QString canonical = program.canonicalFilePath();
    const QString path = canonical.isEmpty() ? program.absoluteFilePath() : canonical;
    if (path.startsWith(QLatin1String("/usr/bin/")) || path.startsWith(QLatin1String("/usr/games/")))
        return true;
    // Example: /opt/v/bin/p gives the prefix /opt/v, and the check looks in
    // /opt/v/share/applications for the kDesktopId entry.
    const QString prefix = QDir::cleanPath(QFileInfo(path).absolutePath() + QStringLiteral("/.."));
    return QFileInfo::exists(prefix + QStringLiteral("/share/applications/") + QLatin1String(kDesktopId) +
                             QStringLiteral(".desktop"));
}

bool registerShell(bool runAtLogin, const ShellOptions &options, QString *error)
{
    // Both must be known before anything is written; otherwise the call fails at once with a
    // single message.
    const QString dataHome = dataHomeOf(options.dataHome);
    const QString program = programOf(options.programPath);
    if (error)
        error->clear();
    if (dataHome.isEmpty() || program.isEmpty()) {
        appendError(error, QStringLiteral("no data folder or program path"));
        return false;
    }
    bool ok = true;
    QString oneError;
    // These record actual rewrites or removals, so the cache tools below run only after a change.
    bool mimeChanged = false;
    bool menuChanged = false;
    if (options.desktopFiles) {
        if (!writeIfDifferent(mimePackagePath(dataHome), mimeInfoXml(), &mimeChanged, &oneError)) {
            ok = false;
            appendError(error, oneError);
        }
        QString iconError;
        // Icons are copied only when a folder is given, and their failure does not stop the menu
        // entry from being written.
        if (!options.iconFolder.isEmpty() && !writeIcons(options.iconFolder, dataHome, &iconError)) {
            ok = false;
            appendError(error, iconError);
        }
        if (!writeIfDifferent(desktopEntryPath(dataHome), desktopEntry(program), &menuChanged, &oneError)) {
            ok = false;
            appendError(error, oneError);
        }
        // The menu entry was called verbosaurian.desktop before it took the program's id; a
        // second one would show the program twice.
        const QString oldEntry = dataHome + QStringLiteral("/applications/verbosaurian.desktop");
        QFile old(oldEntry);
        // The old entry is removed only if it is smaller than 64 KiB and carries our MimeType
        // line, so an unrelated file of that name is kept. A removal counts as a menu change for
        // the cache refresh.
        if (old.open(QIODevice::ReadOnly) && old.size() < 65536 &&
            old.readAll().contains("MimeType=application/x-verbosaurian-xml;")) {
            old.close();
            if (QFile::remove(oldEntry))
                menuChanged = true;
        }
    }

    const QString autostart = autostartEntryPath(options.configHome);
    // The login entry is handled whether or not desktopFiles is on, and its change flag leads to
    // no tool run. When runAtLogin is off, an existing entry is removed, and a missing one is not
    // an error.
    if (runAtLogin) {
        bool changed = false;
        if (!writeIfDifferent(autostart, autostartEntry(program), &changed, &oneError)) {
            ok = false;
            appendError(error, oneError);
        }
    } else if (QFileInfo::exists(autostart) && !QFile::remove(autostart)) {
        ok = false;
        appendError(error, QStringLiteral("cannot remove %1").arg(autostart));
    }

    if (options.runDatabaseTools) {
        // Each tool is given the folder it indexes and runs only when that kind of file was
        // rewritten or removed.
        if (mimeChanged)
            runTool("update-mime-database", dataHome + QStringLiteral("/mime"));
        if (menuChanged)
            runTool("update-desktop-database", dataHome + QStringLiteral("/applications"));
    }
    return ok;
}

} // namespace verbo
