// Pictures of the program's windows for looking at them: the real program in a home of its
// own, a small glossary, every tool window and each of its tabs, in one interface language,
// at the scale factor of the environment (QT_SCALE_FACTOR) and, with "dark", under a dark
// palette as a dark desktop theme gives it.
//
//   verbosaurian-screens OUTDIR [EN|ES|HU] [dark]
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "desktop/ui/bugreportwindow.h"
#include "desktop/ui/preferenceswindow.h"
#include "widgets/ui/gridview.h"
#include "learning/ui/learningcentrewindow.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/pageformat.h"
#include "workspace/ui/memorizepage.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workbookpage.h"
#include "workspace/ui/vocabularyimportdialog.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStandardPaths>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

using namespace verbo;

namespace {

// Writes twelve sample records to the glossary path the default values resolve to; main calls it
// after HOME has been moved to the temporary folder and before the Application is created.
void writeGlossary()
{
    NamedValues values;
    resolvePaths(values);
    ensureFolders(values);
    // The two lists are paired by index and must stay the same length, since the loop reads
    // meanings at every index of words; for example, i = 4 gives "to look forward to" with "várni
    // vmit".
    const QStringList words{"house",  "to give up", "bread", "window", "to look forward to", "cheerful",
                            "meadow", "although",   "wheel", "bridge", "to get along",       "mountain"};
    const QStringList meanings{"ház",  "feladni", "kenyér",  "ablak", "várni vmit", "vidám",
                               "rét",  "bár",     "kerék",   "híd",   "kijönni",    "hegy"};
    std::vector<GlossaryEntry> records;
    for (int i = 0; i < words.size(); ++i) {
        GlossaryEntry r;
        r.id = i + 1;
        r.expression = words[i];
        r.translation = meanings[i];
        // Every third record (i = 0, 3, 6, 9) gets two example sentences ending in CRLF. Every
        // fourth (i = 0, 4, 8) gets a comment, so record 0 has both.
        if (i % 3 == 0)
            r.sentences = QStringLiteral("The %1 is here.\r\nWe saw the %1 yesterday.\r\n").arg(words[i]);
        r.comment = i % 4 == 0 ? QStringLiteral("everyday word") : QString();
        r.author = r.modifier = QStringLiteral("Ann");
        // Both time stamps get 46000 + i, so each record's value is one above the one before it.
        r.created = r.modified = 46000 + i;
        records.push_back(r);
    }
    FileHeader header = newHeader(kKindGlossary);
    saveGlossaryFile(values.getValue(QLatin1String(names::MyGlossary)), header, records);
}

// Builds a fixed palette of dark greys with light text. The three disabled roles are set to mid
// grey so that disabled controls still look different from enabled ones.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Midlight, QColor(0x3a, 0x3a, 0x3a));
    p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// A null window is skipped, so a tool window that failed to open yields no file and no printed
// path. The wait for exposure gives up after 3 seconds, and its result is ignored. The extra 300
// ms lets queued events run before the widget is grabbed. Each saved path is printed on its own
// line on stdout.
void shoot(QWidget *window, const QString &path)
{
    if (!window)
        return;
    (void)QTest::qWaitForWindowExposed(window, 3000);
    QTest::qWait(300);
    window->grab().save(path);
    QTextStream(stdout) << path << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // HOME points into a temporary folder and the XDG variables are removed before QApplication
    // exists, so standard locations fall back to that folder. The folder is deleted when home goes
    // out of scope at the end of main.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without an output folder, the program prints its usage and exits with code 2.
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: verbosaurian-screens OUTDIR [EN|ES|HU] [dark]\n";
        return 2;
    }
    const QString out = args.at(1);
    const QString language = args.value(2, QStringLiteral("EN"));
    // "dark" is looked for among all the arguments, not at a fixed position.
    const bool dark = args.contains(QStringLiteral("dark"));
    QDir().mkpath(out);
    if (dark)
        QApplication::setPalette(darkPalette());
    // The tag prefixes every file name; for example, HU with dark gives "hu-dark-", so the main
    // window is saved as hu-dark-main.png.
    const QString tag = language.toLower() + (dark ? QStringLiteral("-dark") : QString()) + QLatin1Char('-');

    writeGlossary();
    // The hidden session window is handed to the Application and must outlive it, which is why the
    // two are reset in reverse order at the end.
    auto hidden = std::make_unique<SessionWindow>();
    auto data = std::make_unique<Application>(hidden.get());
    Application::StartOptions options;
    options.minimized = true;
    options.showTrayIcon = false;
    options.registerShell = false;
    data->create(options);
    // The user name and languages are set after create, which is where the config is made
    // available, and before the interface language is switched.
    data->config().setConfigText(kCfgUserName, QStringLiteral("Ann"));
    data->config().setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
    data->config().setConfigText(kCfgTargetLanguage, QStringLiteral("EN"));
    data->switchInterfaceLanguage(language);

    // Opens a tool window and returns whatever the window registry holds for that kind. The result
    // may be null or of another class, which is why the callers below use qobject_cast.
    auto open = [&](ToolWindowKind kind) {
        data->windows().open(kind, 0);
        return data->windows().window(kind);
    };
    shoot(open(ToolWindowKind::Main), out + QLatin1Char('/') + tag + QStringLiteral("main.png"));
    if (auto *glossary = qobject_cast<GlossaryWindow *>(open(ToolWindowKind::Glossary))) {
        // The tab index goes into the file name, so the second tab is saved as
        // hu-glossary-tab1.png.
        for (int i = 0; i < glossary->ZefTab->count(); ++i) {
            glossary->ZefTab->setCurrentIndex(i);
            shoot(glossary, out + QStringLiteral("/%1glossary-tab%2.png").arg(tag).arg(i));
            // The drill is stopped before the loop moves on, so later tabs are not shot with a
            // drill running.
            if (i == GlossaryWindow::TabMemorize) { // and a question of the drill
                glossary->memorizeTab()->startMemorizing(true);
                shoot(glossary, out + QStringLiteral("/%1glossary-tab%2-drill.png").arg(tag).arg(i));
                glossary->memorizeTab()->stopMemorizing();
            }
            if (i == GlossaryWindow::TabWorkbook) { // a page read with the glossary
                WorkbookPage *book = glossary->workbookTab();
                book->addPage();
                book->bookTitle->setText(QStringLiteral("A walk in the hills"));
                // setText does not emit textEdited, so the signal is raised by hand to run the
                // handlers that a user's typing would trigger.
                Q_EMIT book->bookTitle->textEdited(book->bookTitle->text());
                book->mirrorbookField->setPlainText(
                    QStringLiteral("We left the house early, although the sky was grey. Past the bridge the path "
                                   "climbs through a meadow towards the mountain.\n\nIn the village we bought "
                                   "bread and sat by the window of a cheerful little inn, and nobody wanted to "
                                   "give up before the top."));
                book->bookField->setPlainText(QStringLiteral("Korán indultunk el a háztól, bár az ég szürke volt."));
                // The anchor is set at 3 and the cursor kept to 22, which selects "left the house
                // early" in the mirror text. That span is marked as highlighted before the page is
                // looked up and the first word row is selected.
                QTextCursor marker(book->mirrorbookField->document());
                marker.setPosition(3);
                marker.setPosition(22, QTextCursor::KeepAnchor);
                setHighlight(marker, true);
                book->lookupPage();
                book->gridWordlist->selectRow(0);
                shoot(glossary, out + QStringLiteral("/%1glossary-tab%2-lookup.png").arg(tag).arg(i));
            }
        }
        // the preview of a vocabulary file from a spreadsheet
        VocabularyReadOptions read;
        read.targetCode = QStringLiteral("EN");
        read.nativeCode = QStringLiteral("HU");
        // The delimited sample uses semicolons. It has a header row, a quoted field with a line
        // break inside it, a quoted field holding a comma, and letters given as UTF-8 byte
        // escapes. The dialog is parented to the glossary window and hidden before that window
        // closes.
        VocabularyImportDialog preview(VocabularyFormat::Delimited,
                                       "Word;Meaning;Notes;Examples;Lesson\n"
                                       "house;h\xC3\xA1z;everyday word;\"The house is here.\nWe saw the house.\";1\n"
                                       "to give up;feladni;;;1\nbread;keny\xC3\xA9r;\"food, daily\";;2\n"
                                       "meadow;r\xC3\xA9t;;Cows in the meadow.;2\n",
                                       read, QStringLiteral("words.csv"), glossary);
        preview.show();
        shoot(&preview, out + QStringLiteral("/%1vocabulary-import.png").arg(tag));
        preview.hide();
        glossary->close();
    }
    if (auto *centre = qobject_cast<LearningCentreWindow *>(open(ToolWindowKind::LearningCentre))) {
        for (int i = 0; i < centre->ZefTab->count(); ++i) {
            centre->ZefTab->setCurrentIndex(i);
            shoot(centre, out + QStringLiteral("/%1learning-tab%2.png").arg(tag).arg(i));
        }
        centre->close();
    }
    shoot(open(ToolWindowKind::Flashcards), out + QLatin1Char('/') + tag + QStringLiteral("flashcards.png"));
    if (auto *prefs = qobject_cast<PreferencesWindow *>(open(ToolWindowKind::Preferences))) {
        shoot(prefs, out + QLatin1Char('/') + tag + QStringLiteral("preferences.png"));
        // the pages with a server address, the hotkey's state, the update and support tabs
        const std::pair<int, const char *> pages[] = {{2, "voices"}, {6, "osd"}};
        for (const auto &[page, name] : pages) {
            prefs->showOptionPage(page);
            shoot(prefs, out + QStringLiteral("/%1preferences-%2.png").arg(tag, QLatin1String(name)));
        }
        for (const auto &[tab, name] : {std::pair{int(PreferencesWindow::UpdateTab), "update"},
                                        std::pair{int(PreferencesWindow::SupportTab), "support"}}) {
            prefs->selectPage(tab);
            shoot(prefs, out + QStringLiteral("/%1preferences-%2.png").arg(tag, QLatin1String(name)));
        }
        prefs->close();
    }
    {
        // The report is built with a set version text and a set error message, so every run shows
        // the same content. Its block ends before data is reset, so the report is destroyed while
        // the Application that produced it still exists.
        BugReportWindow::Environment env;
        env.versionText = QStringLiteral("1.0.0.1");
        BugReportWindow report(env, data->bugReport(QStringLiteral("wndZefGlossary"), data.get(),
                                                    QStringLiteral("Access violation at address 0000")));
        // Passing nullptr to centreOn gives the report no owner window to centre over.
        report.centreOn(nullptr);
        report.show();
        shoot(&report, out + QLatin1Char('/') + tag + QStringLiteral("bug-report.png"));
    }
    // The Application is released first and the hidden window it was given second, and both go
    // before app and the temporary home.
    data.reset();
    hidden.reset();
    return 0;
}
