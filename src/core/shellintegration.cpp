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

const ExchangeFileType kTypes[] = {
    {".vrx", "application/x-verbosaurian-xml", "Verbosaurian XML"},
    {".vrb", "application/x-verbosaurian-backup", "Verbosaurian Backup"},
    {".vrn", "application/x-verbosaurian-note", "Verbosaurian Note"},
    {".vrw", "application/x-verbosaurian-workbook", "Verbosaurian Workbook"},
};

QString dataHomeOf(const QString &given)
{
    return given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : given;
}

QString configHomeOf(const QString &given)
{
    return given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : given;
}

QString programOf(const QString &given)
{
    if (!given.isEmpty())
        return given;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// Escapes a value of type string of a desktop entry.
QString escapeDesktopString(const QString &value)
{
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
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.readAll() == bytes)
        return true;
    current.close();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    if (!writeFileAtomically(path, bytes, error))
        return false;
    *changed = true;
    return true;
}

void appendError(QString *all, const QString &one)
{
    if (!all || one.isEmpty())
        return;
    if (!all->isEmpty())
        *all += QLatin1Char('\n');
    *all += one;
}

void runTool(const char *name, const QString &folder)
{
    const QString exe = QStandardPaths::findExecutable(QLatin1String(name));
    if (!exe.isEmpty())
        QProcess::startDetached(exe, {folder});
}

QString iconName(const char *mimeType)
{
    return QString::fromLatin1(mimeType).replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace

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
        xml += QByteArray("  <mime-type type=\"") + t.mimeType + "\">\n";
        xml += QByteArray("    <comment>") + t.typeName + "</comment>\n";
        if (qstrcmp(t.extension, ".vrx") == 0)
            xml += "    <sub-class-of type=\"application/xml\"/>\n";
        xml += QByteArray("    <glob pattern=\"*") + t.extension + "\"/>\n";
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
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Verbosaurian\n"
                                         "GenericName=Vocabulary Trainer\n"
                                         "Comment=Learn the vocabulary of a foreign language\n"
                                         "Exec=%1 %f\n"
                                         "Icon=verbosaurian\n"
                                         "Terminal=false\n"
                                         "Categories=Education;Languages;\n"
                                         "MimeType=%2;\n")
                              .arg(desktopExecProgram(programPath), mime.join(QLatin1Char(';')));
    return entry.toUtf8();
}

QByteArray autostartEntry(const QString &programPath)
{
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Verbosaurian\n"
                                         "Comment=Keeps Verbosaurian ready in the tray\n"
                                         "Exec=%1 -minimize\n"
                                         "Icon=verbosaurian\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopExecProgram(programPath));
    return entry.toUtf8();
}

QString mimePackagePath(const QString &dataHome)
{
    return dataHomeOf(dataHome) + QStringLiteral("/mime/packages/verbosaurian.xml");
}

QString desktopEntryPath(const QString &dataHome)
{
    return dataHomeOf(dataHome) + QStringLiteral("/applications/verbosaurian.desktop");
}

QString autostartEntryPath(const QString &configHome)
{
    return configHomeOf(configHome) + QStringLiteral("/autostart/verbosaurian.desktop");
}

bool registerShell(bool runAtLogin, const ShellOptions &options, QString *error)
{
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

    bool mimeChanged = false;
    if (!writeIfDifferent(mimePackagePath(dataHome), mimeInfoXml(), &mimeChanged, &oneError)) {
        ok = false;
        appendError(error, oneError);
    }

    if (!options.appIconPng.isEmpty()) {
        // The icon theme keeps pictures by their size.
        const QSize size = QImage::fromData(options.appIconPng).size();
        const int edge = size.isValid() && size.width() == size.height() ? size.width() : 64;
        const QString icons = dataHome + QStringLiteral("/icons/hicolor/%1x%1").arg(edge);
        bool changed = false;
        if (!writeIfDifferent(icons + QStringLiteral("/apps/verbosaurian.png"), options.appIconPng, &changed,
                              &oneError)) {
            ok = false;
            appendError(error, oneError);
        }
        for (const ExchangeFileType &t : kTypes) {
            const QString path = icons + QStringLiteral("/mimetypes/") + iconName(t.mimeType) + QStringLiteral(".png");
            if (!writeIfDifferent(path, options.appIconPng, &changed, &oneError)) {
                ok = false;
                appendError(error, oneError);
            }
        }
    }

    bool menuChanged = false;
    if (!writeIfDifferent(desktopEntryPath(dataHome), desktopEntry(program), &menuChanged, &oneError)) {
        ok = false;
        appendError(error, oneError);
    }

    const QString autostart = autostartEntryPath(options.configHome);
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
        if (mimeChanged)
            runTool("update-mime-database", dataHome + QStringLiteral("/mime"));
        if (menuChanged)
            runTool("update-desktop-database", dataHome + QStringLiteral("/applications"));
    }
    return ok;
}

} // namespace verbo
