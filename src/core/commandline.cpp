/*
 * Turns the arguments of a starting process into a decision and, for a received exchange file,
 * into a copy in the transfer folder. parseProgramArguments settles help, version, refusal or a
 * run with its flags, while planHandOver separately looks only at the first argument's extension
 * and whether the file exists. copyIntoTransfer reads the source whole through readRegularFile,
 * builds the final name with transferFileName, writes a temporary file and links it into place,
 * trying later tick numbers while names are taken. fileNamePart, asciiLower and unfitChar are
 * shared by the extension, naming and parsing steps.
 */
#include "core/commandline.h"

#include "core/appinfo.h"
#include "core/tempfiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verbo {

namespace {

// Keeps what follows the last '/' or '\', whichever is later; with neither, lastIndexOf gives -1
// for both and the whole argument is kept. Example: C:\in/a.VRX gives "a.VRX".
QString fileNamePart(const QString &argument)
{
    // Both separators count: a name handed over from elsewhere may carry either.
    const qsizetype slash = std::max(argument.lastIndexOf(QLatin1Char('/')), argument.lastIndexOf(QLatin1Char('\\')));
    return argument.mid(slash + 1);
}

// Lower-cases only A to Z by adding 32, independent of locale; other letters such as accented ones
// stay as they are, so ".VRX" matches ".vrx" but no wider case folding happens.
QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// A character that makes a name unfit: C0 controls, DEL, the replacement character that
// undecodable bytes turn into, any surrogate half (so any character outside the Basic Multilingual
// Plane is refused too), and both path separators.
bool unfitChar(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::ReplacementCharacter || c.isSurrogate() ||
           c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Longest stem, in UTF-16 units, that transferFileName keeps before the tick and extension are
// added.
constexpr int kMaxNameLength = 120;

// Reads a regular file (links followed) of at most maxBytes. Opening never waits: a FIFO
// or a device named like an exchange file is refused, not read.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; the checks below use fstat on
    // this very descriptor, so they judge the object actually opened rather than whatever the path
    // names later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = QStringLiteral("The file cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("It is not a regular file.");
        ok = false;
    } else if (ok && st.st_size > maxBytes) {
        *error = QStringLiteral("The file is larger than the transfer folder takes (%1 MB).").arg(maxBytes >> 20);
        ok = false;
    }
    if (ok) {
        // The size is checked again while reading: the file may grow meanwhile.
        bytes->resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        while (true) {
            if (got == bytes->size()) {
                // A full buffer of maxBytes+1 bytes proves the file is too large, so the loop
                // stops before growing further.
                if (got > maxBytes)
                    break;
                bytes->resize(std::min<qsizetype>(qsizetype(maxBytes) + 1, got * 2 + 4096));
            }
            const ssize_t n = ::read(fd, bytes->data() + got, std::size_t(bytes->size() - got));
            // A read interrupted by a signal is repeated.
            if (n < 0 && errno == EINTR)
                continue;
            // 0 is the end of the file; a negative result is an error whose errno is reported.
            if (n <= 0) {
                ok = n == 0;
                if (!ok)
                    *error = QStringLiteral("The file cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            got += n;
        }
        if (ok && got > maxBytes) {
            *error = QStringLiteral("The file is larger than the transfer folder takes (%1 MB).").arg(maxBytes >> 20);
            ok = false;
        }
        // On any failure the caller gets no partial data.
        bytes->resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}

// The process's file mode mask, read without changing it (other threads may create files).
mode_t currentUmask()
{
    // The kernel reports the mask on the "Umask:" line in octal; for "Umask:\t0022", mid(6) trims
    // to "0022", which is parsed in base 8.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines)
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    // Without that line, umask is set and immediately set back, since umask reports the mask only
    // by replacing it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Writes the whole buffer, continuing after short writes and retrying on EINTR; on false, errno
// still holds the cause for the caller.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

} // namespace

// Uses only the file name part, so a dot in a folder name doesn't count. Examples: "notes.tar.VRX"
// gives ".vrx", "a." gives ".", "dir.v/name" gives an empty string.
QString argumentExtension(const QString &argument)
{
    const QString name = fileNamePart(argument);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : asciiLower(name.mid(dot));
}

// Only the first argument is looked at; extra arguments are left to parseProgramArguments.
HandOverPlan planHandOver(const QStringList &args)
{
    HandOverPlan plan;
    if (args.isEmpty())
        return plan;
    const QString arg = args.first();
    const QString ext = argumentExtension(arg);
    // Compared after ASCII lower-casing, so ".VRX" counts as an exchange file.
    const bool exchange = ext == QLatin1String(".vrx") || ext == QLatin1String(".vrn") || ext == QLatin1String(".vrw");
    const bool backup = ext == QLatin1String(".vrb");
    if (!exchange && !backup)
        return plan;
    // A file that is not there is ignored and the program starts normally.
    QFileInfo info(arg);
    // QFileInfo follows links, so a dangling link counts as missing; a folder whose name ends in
    // such an extension is ignored as well.
    if (!info.exists() || info.isDir())
        return plan;
    plan.kind = exchange ? HandOverPlan::ExchangeFile : HandOverPlan::BackupFile;
    plan.path = arg;
    plan.fileName = fileNamePart(arg);
    plan.extension = ext;
    return plan;
}

namespace {

// Options of the windowing toolkit that a desktop or a user may pass to any Qt program; they
// are the toolkit's business, so they are taken and ignored here.
const char *const kToolkitValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "geometry",      "qwindowicon",
    "icon",          "qwindowtitle",
    "title",         "session",
    "display",       "name",
    "style",         "stylesheet",
};
// Toolkit switches that take no value; registered so the parser does not refuse them as unknown.
const char *const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability", "sync"};

// Replaces the first line of the parser's help and heads every refusal message.
const char kUsage[] = "Usage: verbosaurian [-minimize] [--osd] [FILE]";

QString helpText(const QCommandLineParser &parser)
{
    // The parser's own text starts with a usage line naming the executable as the process
    // was started; ours names the program.
    QString text = parser.helpText();
    // Position of the first line break, taken before trailing breaks are chopped; everything from
    // it on is kept behind our usage line.
    const qsizetype eol = text.indexOf(QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return QLatin1String(kUsage) + (eol < 0 ? QString() : text.mid(eol));
}

} // namespace

ProgramRequest parseProgramArguments(const QStringList &args)
{
    QCommandLineParser parser;
    // One dash followed by a word is read as a long option, so "-minimize" is one option rather
    // than the letters m, i, n and so on, and "-platform xcb" matches the toolkit option below.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Verbosaurian keeps your glossary of a foreign language and trains its vocabulary. It runs "
                       "once per user, with an icon in the tray; a second start hands over to the running program."));
    const QCommandLineOption minimize(QStringLiteral("minimize"),
                                      QStringLiteral("Start in the tray without opening the main window (also "
                                                     "written -minimize)."));
    const QCommandLineOption osd(QStringLiteral("osd"),
                                 QStringLiteral("Open the on-screen menu (bind this to a key in the desktop's "
                                                "shortcut settings)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOptions({minimize, osd, help, version});
    // Value options get a value name so that "-style NAME" consumes NAME instead of leaving it as
    // a FILE argument; they are hidden from the help.
    for (const char *name : kToolkitValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A glossary (.vrx), note (.vrn) or workbook page (.vrw) received from someone: it is put "
                       "into the transfer folder, where the glossary's import finds it. A backup (.vrb) is "
                       "restored from the preferences, not opened."),
        QStringLiteral("[FILE]"));

    // Our own options are taken in any letter case, as they always were.
    QStringList words{QStringLiteral("verbosaurian")};
    // The word list starts with a program name because parse treats its first element as one. Only
    // our four spellings are lowered, and only before "--"; "--" itself is passed on so the parser
    // also stops reading options there. Example: "-MINIMIZE a.vrx" becomes "-minimize a.vrx",
    // while "-MINIMIZE" after "--" stays a file argument.
    bool optionsEnded = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            optionsEnded = true;
        const QString lower = asciiLower(arg);
        if (!optionsEnded && (lower == QLatin1String("-minimize") || lower == QLatin1String("--minimize") ||
                              lower == QLatin1String("--osd") || lower == QLatin1String("-osd")))
            words << lower;
        else
            words << arg;
    }

    ProgramRequest request;
    // Unknown options and missing option values fail here; the text gives the parser's reason,
    // then the usage.
    if (!parser.parse(words)) {
        request.action = ProgramRequest::Refuse;
        request.text = QStringLiteral("verbosaurian: ") + parser.errorText() + QLatin1Char('\n') +
                       QLatin1String(kUsage) + QStringLiteral("\nTry 'verbosaurian --help' for more.");
        return request;
    }
    // Help is checked before version, so asking for both shows the help.
    if (parser.isSet(help)) {
        request.action = ProgramRequest::ShowHelp;
        request.text = helpText(parser);
        return request;
    }
    if (parser.isSet(version)) {
        request.action = ProgramRequest::ShowVersion;
        request.text = QStringLiteral("Verbosaurian ") + versionText();
        return request;
    }
    request.files = parser.positionalArguments();
    // More than one FILE is refused, and files is cleared so a refusal never carries files.
    if (request.files.size() > 1) {
        request.action = ProgramRequest::Refuse;
        request.text = QStringLiteral("verbosaurian: one file at a time, not %1\n").arg(request.files.size()) +
                       QLatin1String(kUsage) + QStringLiteral("\nTry 'verbosaurian --help' for more.");
        request.files.clear();
        return request;
    }
    // Flags are read only for a run; refusal, help and version return before this.
    request.minimized = parser.isSet(minimize);
    request.osd = parser.isSet(osd);
    return request;
}

// The stem runs to the first dot, so later dots vanish. Example: "Report.final.VRX" with ".vrx"
// and tick 123457 gives "Report_3457.vrx"; ".hidden.vrx" and "  .vrx" have a blank stem and give
// an empty string. The suffix is not padded: tick 20005 gives "_5".
QString transferFileName(const QString &fileName, const QString &extension, quint64 tick)
{
    const QString name = fileNamePart(fileName);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? name : name.left(dot);
    if (stem.trimmed().isEmpty())
        return {};
    for (QChar c : std::as_const(stem))
        if (unfitChar(c))
            return {};
    // The extension is checked as well, since it comes from the caller.
    for (QChar c : extension)
        if (unfitChar(c))
            return {};
    if (stem.size() > kMaxNameLength) {
        stem.truncate(kMaxNameLength);
        if (stem.back().isHighSurrogate())
            stem.chop(1);
    }
    // Only 10000 suffixes exist, which is why copyIntoTransfer tries at most 10000 ticks.
    return stem + QLatin1Char('_') + QString::number(tick % 10000) + extension;
}

HandOverResult copyIntoTransfer(const QString &source, const QString &transferDir, quint64 tick, qint64 maxBytes)
{
    HandOverResult result;
    QByteArray bytes;
    // The source is read whole before anything is created, so a missing, special or oversized file
    // leaves the transfer folder untouched.
    if (!readRegularFile(source, maxBytes, &bytes, &result.error))
        return result;
    const QFileInfo info(source);
    const QString ext = argumentExtension(source);
    // The name is checked before the folder is made, so an unfit name creates nothing.
    if (transferFileName(info.fileName(), ext, tick).isEmpty()) {
        result.error = QStringLiteral("The file name is not fit for the transfer folder.");
        return result;
    }
    QDir dir(transferDir);
    if (!dir.exists() && !QDir().mkpath(transferDir)) {
        result.error = QStringLiteral("The transfer folder cannot be created.");
        return result;
    }
    // The copy is written under a hidden temporary name and then linked to its final name,
    // which fails rather than replaces when the name is taken. The name holds no separator
    // and no dot before the extension, so the copy lands in the folder itself whatever the
    // argument was called.
    const QString first = dir.filePath(transferFileName(info.fileName(), ext, tick));
    // atomicTempTemplate derives the template from the first target name; mkostemp fills it in and
    // creates and opens a new unique file.
    QByteArray temp = atomicTempTemplate(first);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = QStringLiteral("The file cannot be copied into the transfer folder: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // mkstemp makes the file private; the copy gets the mode of any new file of the user.
    ::fchmod(fd, 0666 & ~currentUmask());
    // fsync runs before the link, so the final name never appears for data not yet on disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is kept before close, which may overwrite it.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        result.error = QStringLiteral("The file cannot be copied into the transfer folder: ") +
                       QString::fromLocal8Bit(std::strerror(writeError));
        return result;
    }
    // The suffix is (tick+attempt) modulo 10000, so 10000 attempts visit every suffix once.
    // Example: tick 9999 tries _9999, then _0, _1 and so on.
    for (quint64 attempt = 0; attempt < 10000; ++attempt) {
        const QString target = dir.filePath(transferFileName(info.fileName(), ext, tick + attempt));
        // link gives the complete temporary file a second name and fails with EEXIST when that
        // name exists, so nothing there is replaced; the temporary name is then removed.
        if (::link(temp.constData(), QFile::encodeName(target).constData()) == 0) {
            ::unlink(temp.constData());
            result.ok = true;
            result.target = target;
            return result;
        }
        // Any error other than a taken name ends the search.
        if (errno != EEXIST) {
            result.error = QStringLiteral("The file cannot be copied into the transfer folder: ") +
                           QString::fromLocal8Bit(std::strerror(errno));
            ::unlink(temp.constData());
            return result;
        }
    }
    ::unlink(temp.constData());
    result.error = QStringLiteral("The transfer folder has no free name left for this file.");
    return result;
}

// Only the first "%s" or "%S" is replaced; later ones stay. Example: "Cannot open %s (%s)" with
// "a.vrx" gives "Cannot open a.vrx (%s)". Without one the template comes back unchanged.
QString fillFileNameMessage(const QString &messageTemplate, const QString &fileName)
{
    QString text = messageTemplate;
    const qsizetype at = text.indexOf(QLatin1String("%s"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, 2, fileName);
    return text;
}

} // namespace verbo
