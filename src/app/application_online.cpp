// The online side of the program: the update check with its daily reminder and background
// run, the news page, the support form, the update download, and the reports of errors
// (an exception that escaped, a crash in an earlier run).
#include "app/application.h"

#include "app/sessionwindow.h"
#include "core/bugreport.h"
#include "core/commandline.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/platform/crashreport.h"
#include "core/publicinfo.h"
#include "core/randomsource.h"
#include "core/updatedocument.h"
#include "desktop/platform/mailhandover.h"
#include "desktop/platform/onlineservices.h"
#include "desktop/ui/bugreportwindow.h"
#include "widgets/ui/popupdialog.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace verbo {

namespace {

// The head of a file name and its extension(s): "verbosaurian_1.0.deb" -> "verbosaurian_1.0", ".deb".
void splitName(const QString &name, QString *base, QString *suffix)
{
    // Only a dot after the first character splits the name, so a leading dot stays in the head;
    // the first such dot starts the suffix, e.g. "pkg.tar.gz" gives "pkg" and ".tar.gz", and a
    // name without a dot gives the whole name and an empty suffix.
    const qsizetype dot = name.indexOf(QLatin1Char('.'), 1);
    *base = dot > 0 ? name.left(dot) : name;
    *suffix = dot > 0 ? name.mid(dot) : QString();
}

// A path in folder for name that does not exist yet ("name", "name-1", "name-2", ...).
QString freePath(const QString &folder, const QString &name)
{
    // Used for downloaded update packages, so an earlier download with the same name is never
    // overwritten.
    QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    QString base, suffix;
    splitName(name, &base, &suffix);
    // Tries up to 999 numbered names: with "pkg.deb" and "pkg-1.deb" already present, the result
    // is "pkg-2.deb".
    for (int i = 1; i < 1000; ++i) {
        const QString candidate = dir.filePath(base + QLatin1Char('-') + QString::number(i) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // Once all 999 numbered names are taken, the current milliseconds since the epoch become the
    // number, and this path is not checked for existence.
    return dir.filePath(base + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch()) + suffix);
}

} // namespace

// Tests fix the clock through online.now; without that hook the local time is used.
QDateTime Application::onlineNow() const { return online.now ? online.now() : QDateTime::currentDateTime(); }

// The settings are callbacks, so OnlineServices reads the network client, server address, query
// values and news time at each use rather than at setup.
void Application::setupOnline()
{
    OnlineSettings s;
    // network() makes the HTTP client on its first call, so wrapping it here keeps start-up free
    // of the network stack.
    s.network = [this] { return network(); };
    s.serverUrl = [this] { return serviceAddress(m_values); };
    s.query = [this] {
        ServiceQuery q;
        // The uid is read from the monotonic clock each time a query is built.
        q.uid = quint64(QDeadlineTimer::current().deadline());
        q.installationNumber = installationNumber;
        q.buildNumber = buildNumber;
        q.nativeLanguage = configText(kCfgNativeLanguage);
        q.targetLanguage = configText(kCfgTargetLanguage);
        return q;
    };
    s.updatePath = m_values.getValue(QLatin1String(names::MyUpdate));
    s.newsPath = m_values.getValue(QLatin1String(names::MyNews));
    s.newsDownloaded = [this] { return newsDownloaded; };
    s.setNewsDownloaded = [this](const QString &when) { newsDownloaded = when; };
    s.now = [this] { return onlineNow(); };
    m_online = new OnlineServices(std::move(s), this);
    // Tests may supply their own random source; otherwise one seeded from the clock is made once.
    if (!online.random)
        online.random = std::make_shared<StdRandomSource>(StdRandomSource::clockSeed());

    // The last update information tells when the news page was fetched.
    UpdateOffer offer;
    // newsDownloaded is restored from the stored update file; without one it keeps its value.
    if (readUpdate(&offer))
        newsDownloaded = QString::fromUtf8(offer.info.newsDownloaded);

#if VERBO_ONLINE
    // Only with VERBO_ONLINE are these hooks filled; otherwise the main timer and the opening
    // pattern find them empty.
    hooks.updateCheck = [this] { backgroundUpdateCheck(); };
    hooks.updateReminder = [this] { remindUpdate(); };
#endif
}

// The offered version is noted in the public information only when the update document was read
// successfully.
bool Application::readUpdate(UpdateOffer *offer)
{
    const bool ok = readUpdateDocument(m_values.getValue(QLatin1String(names::MyUpdate)), offer);
    if (ok)
        recordOfferedVersion(m_values.getValue(QLatin1String(names::MyPublicInfo)), offer->info.version, versionText,
                             onlineNow());
    return ok;
}

QString Application::checkForUpdate(bool offer)
{
    UpdateOffer info;
    if (!readUpdate(&info))
        return QString();
    // Compares the offered version with the running one as byte strings through versionHigher.
    const bool newer = versionHigher(info.info.version, versionText.toUtf8());
    // The tray caption is renewed only when the state flips, e.g. from false to true after a new
    // release appears.
    const bool changed = newer != newVersionAvailable;
    newVersionAvailable = newer;
    if (changed)
        updateNewsCaption();
    const QString caption = localText(newer ? QStringLiteral("[Update]labelNewVersion_Caption")
                                            : QStringLiteral("[Update]labelUpToDate_Caption"));
    // The question appears only when a newer version exists, an offer was asked for and the
    // document lists at least one address.
    if (newer && offer && !info.urls.isEmpty()) {
        // Null when the preferences are closed, so the popup then has no owner window.
        QWidget *owner = m_hub.window(ToolWindowKind::Preferences);
        // Size and chosen address are kept as named values so that startUpdateDownload can reuse
        // the same address.
        m_values.setValue(QStringLiteral("updateFileSize"), QString::number(info.info.fileSize));
        m_values.setValue(QStringLiteral("updateURL"), chooseUpdateUrl(info.urls, *online.random));
        // Only a Yes answer starts the download.
        if (showPopup(owner, localText(QStringLiteral("[Update Messages]msgRefresh")), 0, 0, PopupKind::Question) ==
            PopupAnswer::Yes)
            startUpdateDownload(owner);
    }
    // The caption is returned whether or not an offer was shown.
    return caption;
}

void Application::startUpdateDownload(QWidget *owner)
{
    UpdateOffer info;
    if (!readUpdate(&info) || info.urls.isEmpty())
        return;
    QString url = m_values.getValue(QStringLiteral("updateURL"));
    // The stored address is kept only while the current document still lists it; otherwise a new
    // one is picked at random and stored.
    if (!info.urls.contains(url)) {
        url = chooseUpdateUrl(info.urls, *online.random);
        m_values.setValue(QStringLiteral("updateURL"), url);
    }
    m_values.setValue(QStringLiteral("updateFileSize"), QString::number(info.info.fileSize));
    const QUrl address(url);
    // Only an http or https address is handed to the browser when there is no checksum.
    const bool web =
        address.isValid() && (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"));
    // Goes through the test hook when set, else through the desktop.
    const auto open = [this](const QUrl &u) {
        return online.openUrl ? online.openUrl(u) : QDesktopServices::openUrl(u);
    };
    // Without a checksum nothing is downloaded by the program: the browser gets the address.
    if (info.sha256.isEmpty()) {
        if (web)
            open(address);
        return;
    }
    // Folder order: the hook's folder, the desktop's download folder, then the home folder.
    QString folder = online.downloadFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // Creates the folder if it is missing, so the download has somewhere to be written.
    QDir().mkpath(folder);
    const QString target = freePath(folder, updateDownloadName(url, QString::fromUtf8(info.info.version)));
    m_values.setValue(QStringLiteral("updateFilename"), target);

    // The job lambda writes this local through a reference; it is read after showPopup returns.
    UpdateDownloadResult result;
    PopupOptions options;
    const qint64 size = info.info.fileSize;
    const QByteArray sha256 = info.sha256;
    options.job.run = [this, url, target, size, sha256, &result](PopupJobContext &ctx) {
        result = downloadUpdatePackage(network(), url, target, size, sha256, ctx);
        if (result.outcome == UpdateDownloadResult::Outcome::Stopped)
            ctx.wait(500);
    };
    options.job.abort = [] {};
    showPopup(owner, QString(), 0, 0, PopupKind::UpdateDownload, options);
    // A stopped download ends without any message.
    switch (result.outcome) {
    case UpdateDownloadResult::Outcome::Stopped:
        return;
    case UpdateDownloadResult::Outcome::Failed:
        showPopup(owner,
                  fillFileNameMessage(localText(QStringLiteral("[Update Messages]msgDownloadFailed")), result.error), 0,
                  0, PopupKind::Error);
        return;
    // The success message names the full path of the saved package.
    case UpdateDownloadResult::Outcome::Passed:
        showPopup(owner, fillFileNameMessage(localText(QStringLiteral("[Update Messages]msgDownloadDone")), target), 0,
                  0, PopupKind::Information);
        // The learner installs it with the desktop's tools: the folder opens, nothing runs.
        open(QUrl::fromLocalFile(QFileInfo(target).absolutePath()));
        return;
    }
}

void Application::remindUpdate()
{
    // Public information fields 4 and 8, with the version and the time, decide whether a reminder
    // is due.
    const QString info = m_values.getValue(QLatin1String(names::MyPublicInfo));
    const QDateTime now = onlineNow();
    if (!reminderDue(versionText, readPublicInfo(info, 4), readPublicInfo(info, 8), now))
        return;
    // The time stamp is written before the check, so a reminder counts even if the learner
    // declines the offer.
    writePublicInfo(info, 8, timeStampText(now));
    checkForUpdate(true);
}

void Application::backgroundUpdateCheck()
{
    // Skipped without the online service or while a fetch is running, so fetches never overlap.
    if (!m_online || m_online->fetchingUpdate())
        return;
    // The callback may arrive after the application is gone; the guard drops it then.
    QPointer<Application> self(this);
    m_online->fetchUpdate([self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->checkForUpdate(false);
        // The tray caption is renewed even when the fetch failed.
        self->updateNewsCaption();
    });
}

// --- error reports

QString Application::bugReport(const QString &windowName, QObject *component, const QString &message) const
{
    BugReportFacts f;
    f.time = QDateTime::currentDateTime();
    f.versionText = versionText;
    f.window = windowName;
    // With a null component, the component and class name stay empty.
    if (component) {
        f.component = component->objectName();
        f.className = QString::fromLatin1(component->metaObject()->className());
    }
    f.message = message;
    // Adds the facts about the machine to the report.
    gatherComputerFacts(&f);
    f.dataFolder = m_values.getValue(QLatin1String(names::AppDir));
    f.nativeLanguage = configText(kCfgNativeLanguage);
    f.targetLanguage = configText(kCfgTargetLanguage);
    f.interfaceLanguage = configText(kCfgInterfaceLanguage);
    f.voiceMode = configText(kCfgVoiceMode);
    f.autoDownload = configText(kCfgAutoDownloadVoices);
    f.firstVoice = configText(kCfgFirstVoice);
    f.secondVoice = configText(kCfgSecondVoice);
    return bugReportText(f);
}

void Application::reportException(QObject *receiver, const QString &message)
{
    // Until the glossary workspace exists, the error appears as a plain message instead of a bug
    // report.
    if (!m_hub.exists(ToolWindowKind::Glossary)) {
        showPopup(nullptr,
                  localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n\n") + message, 0,
                  0, PopupKind::Error);
        return;
    }
    showBugReport(bugReport(QStringLiteral("wndZefGlossary"), receiver, message),
                  QStringLiteral("[Common Bug Report]labelErrorOccured_Caption"));
}

void Application::showBugReport(const QString &report, const QString &headingKey)
{
    // Only one report shows at a time; a request made while one is open is dropped.
    if (m_reportShowing)
        return;
    m_reportShowing = true;
    BugReportWindow::Environment env;
    env.versionText = versionText;
    env.headingKey = headingKey;
    // Mail goes through the test hook when set, else it is handed over to the desktop.
    env.sendMail = [this](const QString &to, const QString &subject, const QString &body) {
        if (online.sendMail)
            online.sendMail(to, subject, body);
        else
            handOverMail(to, subject, body);
    };
    // Waits for pending saves of the learner's files before the immediate exit.
    env.terminate = [this] {
        // What the background savers were asked to write holds the learner's earlier work.
        flushSaves();
        hideTrayIcon();
        SessionWindow::exitNow(0);
    };
    // Closing does not delete the window; it is deleted after the modal loop, and the QPointer
    // turns null if something else deleted it first.
    QPointer<BugReportWindow> window = new BugReportWindow(std::move(env), report);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->centreOn(nullptr);
    window->showModal();
    delete window.data();
    // Cleared only after the window is gone, so the next report can show.
    m_reportShowing = false;
}

void Application::prepareCrashReport()
{
    // Only the program sets crashReport; tests leave it off.
    if (!m_options.crashReport)
        return;
    // Arms the handler once; when arming fails, no report text is prepared.
    if (!crashReportArmed() && !armCrashReport(m_values.getValue(QLatin1String(names::AppDir))))
        return;
    // The handler writes the signal's type line in place of the exception's.
    const QString text = bugReport(QStringLiteral("-"), nullptr, QStringLiteral("-"));
    // The report is cut around this line into a head and a tail, so the handler can put its own
    // type line between them.
    const QString typeLine = QStringLiteral("type : unhandled exception\r\n");
    const qsizetype at = text.indexOf(typeLine);
    // If the report has no such line, no text is given to the handler.
    if (at < 0)
        return;
    setCrashReportText(text.left(at), text.mid(at + typeLine.size()));
}

void Application::offerCrashReport()
{
    // The crash file lies in the data folder.
    const QString path =
        QDir(m_values.getValue(QLatin1String(names::AppDir))).filePath(QLatin1String(kCrashReportFile));
    QFile file(path);
    if (!file.exists())
        return;
    QByteArray bytes;
    // Reads at most 64 KiB of the file.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(64 * 1024);
    file.close();
    // Offered once: the file goes before the window shows.
    QFile::remove(path);
    // An empty or blank file leads to no report.
    if (bytes.trimmed().isEmpty())
        return;
    const QString report = QString::fromUtf8(bytes);
    QPointer<Application> self(this);
    // The report is shown later from the event loop, not inside the caller.
    QTimer::singleShot(0, this, [self, report] {
        if (self)
            self->showBugReport(report, QStringLiteral("[Common Bug Report]labelCrashed_Caption"));
    });
}

} // namespace verbo
