// Where every tool window plugs into the application: one factory per window. A window
// that is not registered here leaves its tray entries and menu choices switched off.
#include "app/application.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/recordstream.h"

#include "desktop/developercommands.h"
#include "desktop/ui/aboutwindow.h"
#include "desktop/ui/developerconsole.h"
#include "desktop/ui/helpwindow.h"
#include "desktop/ui/mainwindow.h"
#include <QDir>
#include <QFile>

namespace verbo {

namespace {

// The number of expressions the glossary file's header announces (0 when there is no
// file yet or it cannot be read; the glossary window reports damage when it opens).
int glossaryExpressionCount(const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return 0;
    RecordStream stream;
    if (!loadDataFile(path, stream, QByteArray(), true))
        return 0;
    return readHeader(stream).count;
}

} // namespace

void Application::registerBuiltInWindows()
{
    registerGlossaryWindows();
    registerPreferencesWindow();
    registerOsdWindow();
    registerLearningCentreWindow();
    registerFlashcardsWindow();

    m_hub.registerWindow(ToolWindowKind::Main, [this](int) -> QWidget * {
        MainWindow::Environment env;
        env.generalOptionsSet = [this] { return generalOptionsSet(); };
        // The document once read; before that the file's header tells, without reading
        // 100,000 expressions only to learn whether there is one.
        env.glossaryHasExpressions = [this] {
            if (m_glossary->isLoaded())
                return m_glossary->size() > 0;
            return glossaryExpressionCount(m_glossary->path()) > 0;
        };
        env.entryAvailable = [this](int entry) {
            static const ToolWindowKind windows[] = {ToolWindowKind::Glossary, ToolWindowKind::LearningCentre,
                                                     ToolWindowKind::Flashcards, ToolWindowKind::Preferences,
                                                     ToolWindowKind::Help};
            return entry < 0 || entry > 4 || m_hub.isAvailable(windows[entry]);
        };
        env.interfaceLanguage = [this] { return configText(kCfgInterfaceLanguage); };
        env.switchLanguage = [this](const QString &code) { switchInterfaceLanguage(code); };
        env.webAddress = vendorWebAddress();
        auto *w = new MainWindow(std::move(env));
        connect(w, &MainWindow::chosen, this, [this](int entry) { mainChoice = entry; });
        connect(this, &Application::languageChanged, w, &MainWindow::retranslate);
        return w;
    });

    m_hub.registerWindow(ToolWindowKind::About, [this](int) -> QWidget * {
        auto *w = new AboutWindow(versionText, vendorWebAddress());
        w->centreOn(nullptr);
        w->setVersionClick([this] { openDeveloperConsole(); });
        return w;
    });

    // The help window opens at the chapter asked for in help_page_name, which is then cleared.
    m_hub.registerWindow(ToolWindowKind::Help, [this](int) -> QWidget * {
        const QString anchor = m_values.getValue(QStringLiteral("help_page_name"));
        m_values.remove(QStringLiteral("help_page_name"));
        auto *w = new HelpWindow(m_values.getValue(QLatin1String(names::HelpDir)), anchor);
        w->centreOn(nullptr);
        return w;
    });
}

bool Application::openDeveloperConsole()
{
    const QString dir = m_values.getValue(QLatin1String(names::AppDir));
    QFile file(QDir(dir).filePath(developerFileName()));
    if (dir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const ConsoleDefinitions definitions = parseConsoleDefinitions(QString::fromUtf8(file.read(1024 * 1024)));
    if (m_developerConsole)
        m_developerConsole->close();
    auto *console =
        new DeveloperConsole(definitions, &m_values, network(), QDir(dir).filePath(developerPictureFileName()));
    console->setAttribute(Qt::WA_DeleteOnClose);
    m_developerConsole = console;
    console->show();
    return true;
}

} // namespace verbo
