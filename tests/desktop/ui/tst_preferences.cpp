/*
 * Tests the preferences window and its pages. init() builds a fresh temporary data folder,
 * resolves paths into a NamedValues, writes default configuration and fills a
 * PreferencesEnvironment whose callbacks append to m_calls, in order, whatever the window asked of
 * the program. Popups and file dialogs take their answers from queues filled through PopupTestHook
 * and FileDialogTestHook, and cleanup checks that every queued answer was used. stored() reads the
 * configuration file back through a separate Config, so tests check what reached the file and not
 * only the live Config.
 */
#include "core/config.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/serveraddresses.h"
#include "desktop/ui/generalsettingspage.h"
#include "desktop/ui/osdsettingspage.h"
#include "desktop/ui/preferenceswindow.h"
#include "desktop/ui/serveraddressedit.h"
#include "desktop/ui/startupsettingspage.h"
#include "desktop/ui/updatepage.h"
#include "desktop/ui/usercommandsettingspage.h"
#include "desktop/ui/voicesettingspage.h"
#include "support/testhome.h"
#include "support/textfit.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/skinbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace verbo;

namespace {

// Looks the key up in the currently loaded language, so expected strings follow loadLanguage.
QString text(const char *key) { return localText(QLatin1String(key)); }

// Selects an entry by its visible text; when the text is missing, the failure message names it.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

    test::TestHome m_home;
    // Held by unique_ptr so init can replace each one for every test; m_config is declared after
    // m_values and so is destroyed before it.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<NamedValues> m_values;
    std::unique_ptr<Config> m_config;
    // Rebuilt from scratch in init, so callbacks a test sets, such as openPath or backup, do not
    // carry into the next test.
    PreferencesEnvironment m_env;
    // What the window asked of the program, in order.
    QStringList m_calls;
    // Value that registerHotkey returns; when false, the callback also sets the error text.
    bool m_hotkeyResult = true;
    // User name read from the file at the moment the hotkey callback runs, which shows whether
    // Done saved before registering.
    QString m_configNameAtHotkey;
    // Voice names the window stores; m_voiceLabels holds the matching texts the lists show.
    QStringList m_voices;
    QStringList m_voiceLabels;

    // The configuration as stored in the file.
    Config stored(NamedValues &values)
    {
        // Copies the configuration file path from the live values into the given ones, so the new
        // Config loads the same file.
        values.setValue(QLatin1String(names::MyConfig), m_values->getValue(QLatin1String(names::MyConfig)));
        Config c(values);
        c.loadConfig();
        return c;
    }

    std::unique_ptr<PreferencesWindow> open(int tab = 0)
    {
        // The tab argument selects the tab the window opens on.
        auto w = std::make_unique<PreferencesWindow>(m_env, tab);
        w->show();
        return w;
    }

private Q_SLOTS:
    void init()
    {
        loadLanguage(QStringLiteral("EN"));
        PopupTestHook::clear();
        FileDialogTestHook::clear();
        m_data = std::make_unique<QTemporaryDir>();
        m_values = std::make_unique<NamedValues>();
        // Paths resolve under a subfolder of the temporary dir, and ensureFolders creates them.
        resolvePaths(*m_values, m_data->filePath(QStringLiteral("Verbosaurian")));
        QVERIFY(ensureFolders(*m_values));
        m_config = std::make_unique<Config>(*m_values);
        // Defaults are set before loadConfig, so keys the file lacks keep their default values.
        m_config->setConfigDefaults();
        QVERIFY(m_config->loadConfig());
        m_calls.clear();
        m_hotkeyResult = true;
        m_voices.clear();
        m_env = PreferencesEnvironment();
        m_env.config = m_config.get();
        m_env.voiceNames = [this] { return m_voices; };
        m_env.voiceLabels = [this] { return m_voiceLabels; };
        m_env.registerHotkey = [this](QString *error) {
            m_calls << QStringLiteral("hotkey");
            NamedValues values;
            // Loads the file afresh on each call rather than reading m_config.
            m_configNameAtHotkey = stored(values).configText(kCfgUserName);
            if (!m_hotkeyResult && error)
                *error = QStringLiteral("taken");
            return m_hotkeyResult;
        };
        m_env.interfaceLanguageSaved = [this] {
            // Records the Done caption in the language loaded at call time, which shows which
            // language was active when the window reported the change.
            m_calls << QStringLiteral("language ") + localText(QStringLiteral("[Options Button]buttonDone_Caption"));
        };
        m_env.voiceSettingsSaved = [this] { m_calls << QStringLiteral("voices"); };
        // The servers path is captured by value, so both lambdas use the path of this test's data
        // folder.
        const QString servers = m_values->getValue(QLatin1String(names::MyServers));
        m_env.serverAddresses = [servers] { return readServerAddresses(servers); };
        m_env.setServerAddresses = [servers](const ServerAddresses &a, QString *error) {
            return writeServerAddresses(servers, a, error);
        };
    }

    void cleanup()
    {
        loadLanguage(QStringLiteral("EN"));
        // A queued answer left unused means the expected popup or dialog never appeared.
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        QCOMPARE(FileDialogTestHook::pending(), 0);
    }

    // No caption of the option tree or the pages is cut off in a language with long words.
    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *code : {"EN", "ES", "HU"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void captionsFitInEveryLanguage()
    {
        QFETCH(QString, language);
        QVERIFY(loadLanguage(language));
        auto w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Option-page ids in tree order; the ids are not consecutive.
        for (int page : {0, 1, 8, 2, 6, 7}) {
            w->showOptionPage(page);
            const QStringList cut = test::cutOffTexts(w.get());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        }
    }

    // The first start: the learner fills in the general options and presses Done.
    void doneSavesTheGeneralOptionsThenRegistersTheHotkey()
    {
        // Defaults leave the general options unset.
        QVERIFY(!m_config->generalOptionsSet());
        auto w = open();
        QCOMPARE(w->currentOptionPage(), 0);
        QCOMPARE(w->framesConfig->currentWidget(), w->frameGeneral);
        QTest::keyClicks(w->frameGeneral->editusername, QStringLiteral("Ann"));
        choose(w->frameGeneral->comboOwnlang, QStringLiteral("Hungarian [HU]"));
        choose(w->frameGeneral->comboTargetlang, QStringLiteral("Spanish [ES]"));
        QCOMPARE(w->frameGeneral->comboGUIlang->currentText(), QStringLiteral("English [EN]"));
        QVERIFY(!w->frameGeneral->imageOwnlang->pixmap().isNull());
        // Enter in a field presses Done, as the default button of a dialog
        QTest::keyClick(w->frameGeneral->editusername, Qt::Key_Return);

        // Yes is the result of Done; the window then hides.
        QCOMPARE(w->modalResult(), PopupAnswer::Yes);
        QVERIFY(!w->isVisible());
        QVERIFY(m_config->generalOptionsSet());
        NamedValues values;
        const Config file = stored(values);
        QCOMPARE(file.configText(kCfgUserName), QStringLiteral("Ann"));
        QCOMPARE(file.configText(kCfgNativeLanguage), QStringLiteral("HU"));
        QCOMPARE(file.configText(kCfgTargetLanguage), QStringLiteral("ES"));
        QCOMPARE(file.configText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        // The hotkey is registered from the saved configuration, after the voices reload.
        QCOMPARE(m_calls, (QStringList{"voices", "hotkey"}));
        // The name already in the file when the hotkey callback ran shows the save came first.
        QCOMPARE(m_configNameAtHotkey, QStringLiteral("Ann"));
        QVERIFY(PopupTestHook::history().isEmpty());
    }

    void hotkeyRefusalLeavesEverythingElseSaved()
    {
        m_hotkeyResult = false;
        auto w = open();
        w->frameGeneral->editusername->setText(QStringLiteral("Bo"));
        // Choosing key radio 3 is stored as hotkey "3".
        w->frameOSD->rbKey[3]->click();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // Presses Done directly; the queued Yes answers the error popup that the failed hotkey
        // raises.
        w->buttonYesClick();
        const auto history = PopupTestHook::history();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0].kind, PopupKind::Error);
        QCOMPARE(history[0].text, text("[Options OSD Messages]msgHotkeyRegisterFailed"));
        // A refused hotkey is reported, but the window still closes with Yes and the other
        // settings saved.
        QCOMPARE(w->modalResult(), PopupAnswer::Yes);
        NamedValues values;
        const Config file = stored(values);
        QCOMPARE(file.configText(kCfgUserName), QStringLiteral("Bo"));
        QCOMPARE(file.configText(kCfgOsdHotkey), QStringLiteral("3"));
    }

    // The learner's own server: a wrong address keeps the window open on its field; a good
    // one is stored, and an emptied field goes back to the built-in server.
    void serverAddressesAreCheckedThenStored()
    {
        const QString servers = m_values->getValue(QLatin1String(names::MyServers));
        auto w = open();
        // A bare host name without a scheme is refused, and the error text has %s replaced by what
        // was typed.
        QTest::keyClicks(w->frameVoices->editVoiceServer->edit(), QStringLiteral("voices.example.org"));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        w->buttonYesClick();
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history()[0].kind, PopupKind::Error);
        QCOMPARE(PopupTestHook::history()[0].text,
                 text("[Common Messages]msgBadServerAddress").replace("%s", "voices.example.org"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->framesConfig->currentWidget(), w->frameVoices);
        // Neither the servers file nor any callback was touched, so a refused address saves
        // nothing.
        QVERIFY(!QFile::exists(servers));
        QVERIFY(m_calls.isEmpty());

        w->frameVoices->editVoiceServer->edit()->setText(QStringLiteral(" http://127.0.0.1:8642/"));
        w->pageUpdate->editServer->edit()->setText(QStringLiteral("http://127.0.0.1:8642"));
        w->buttonYesClick();
        QCOMPARE(w->modalResult(), PopupAnswer::Yes);
        // The first field holds the services address and the second the voices address, as the
        // checks below confirm.
        const ServerAddresses own{QStringLiteral("http://127.0.0.1:8642"), QStringLiteral("http://127.0.0.1:8642")};
        QCOMPARE(readServerAddresses(servers), own);

        auto again = open();
        QCOMPARE(again->frameVoices->editVoiceServer->text(), own.voices);
        QCOMPARE(again->pageUpdate->editServer->text(), own.services);
        again->frameVoices->editVoiceServer->edit()->clear();
        again->buttonYesClick();
        // The cleared voice field is stored as an empty address while the services address stays.
        QCOMPARE(readServerAddresses(servers), (ServerAddresses{own.services, QString()}));
    }

    // The OSD page says where the hotkey stands: grabbed, bound by the desktop (with the
    // desktop's own name of the keys), being asked, or to be bound by hand.
    void osdPageSaysWhereTheHotkeyStands_data()
    {
        // Each row gives the status the hotkeyStatus callback reports, the key name it hands back
        // and the label text expected on the OSD page.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("expected");
        QTest::newRow("X grab") << int(OsdHotkeyStatus::Grabbed) << QString()
                                << text("[Options OSD menu]labelDesktopShortcut_Caption");
        QTest::newRow("asking") << int(OsdHotkeyStatus::PortalBinding) << QString()
                                << text("[Options OSD menu]labelPortalBinding_Caption");
        QTest::newRow("bound") << int(OsdHotkeyStatus::PortalBound) << QStringLiteral("Super+F9")
                               << text("[Options OSD menu]labelPortalBound_Caption").replace("%s", "Super+F9");
        // With no name from the desktop, the label names the keys of the radio chosen below, row
        // 3.
        QTest::newRow("bound, unnamed")
            << int(OsdHotkeyStatus::PortalBound) << QString()
            << text("[Options OSD menu]labelPortalBound_Caption").replace("%s", "Ctrl + Shift + F12");
        QTest::newRow("no portal") << int(OsdHotkeyStatus::Unavailable) << QString()
                                   << text("[Options OSD menu]labelNoGlobalHotkey_Caption");
    }
    void osdPageSaysWhereTheHotkeyStands()
    {
        QFETCH(int, status);
        QFETCH(QString, trigger);
        QFETCH(QString, expected);
        // Captures the fetched locals by reference; the window, declared later, is destroyed
        // before they are.
        m_env.hotkeyStatus = [&](QString *t) {
            *t = trigger;
            return OsdHotkeyStatus(status);
        };
        auto w = open();
        w->frameOSD->rbKey[3]->click();
        w->showOptionPage(6);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *label = w->frameOSD->findChild<QLabel *>(QStringLiteral("labelDesktopShortcut"));
        QVERIFY(label);
        // The label may be updated after the page shows, so the compare is retried.
        QTRY_COMPARE(label->text(), expected);
        QVERIFY(label->isVisible());
        w->close();
    }

    // A configuration that cannot be written is reported and the window stays open.
    void failedSaveIsReported()
    {
        // An empty regular file; a configuration path below it cannot be created, so saving fails.
        QFile blocker(m_data->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_values->setValue(QLatin1String(names::MyConfig), blocker.fileName() + QStringLiteral("/4.vrs"));
        auto w = open();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        w->buttonYesClick();
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history()[0].kind, PopupKind::Error);
        QVERIFY(PopupTestHook::history()[0].text.startsWith(text("[Common Messages]msgErrorOccured")));
        QVERIFY(w->isVisible());
        // Once the save has failed, the hotkey is not registered.
        QVERIFY(!m_calls.contains(QStringLiteral("hotkey")));
    }

    // Picking Spanish shows it at once; leaving by the close box brings English back.
    void previewedLanguageIsRestoredWithoutDone()
    {
        auto w = open();
        const QString englishUpdate = text("[Preferences Window]tabUpdate_Caption");
        // Choosing a language in the combo loads it at once, as the Spanish tab caption shows.
        choose(w->frameGeneral->comboGUIlang, QStringLiteral("Spanish [ES]"));
        QVERIFY(w->languagePreviewed());
        const QString spanishUpdate = text("[Preferences Window]tabUpdate_Caption");
        QVERIFY(spanishUpdate != englishUpdate);
        QCOMPARE(w->tabsPreferences->tabText(1), spanishUpdate);
        QCOMPARE(w->frameGeneral->heading()->text(), text("[Options General]labelGeneral_Caption"));
        QTest::keyClick(w->frameGeneral->editusername, Qt::Key_Escape); // leaves without Done
        QVERIFY(!w->isVisible());
        // Leaving without Done loads English again and leaves the stored language as it was.
        QCOMPARE(text("[Preferences Window]tabUpdate_Caption"), englishUpdate);
        QCOMPARE(m_config->configText(kCfgInterfaceLanguage), QStringLiteral("EN"));
        QVERIFY(m_calls.isEmpty());
    }

    // The general page saves first and loads its language, so a user command row left
    // empty takes the default of the new language.
    void doneLoadsTheNewLanguageBeforeTheOtherPagesSave()
    {
        auto w = open();
        // Row index 2 is user command 3; both its title and path are emptied.
        w->frameUserCommands->inputuc[2]->clear();
        w->frameUserCommands->inputup[2]->clear();
        choose(w->frameGeneral->comboGUIlang, QStringLiteral("Hungarian [HU]"));
        // Read while Hungarian is previewed, so it is the Hungarian default title.
        const QString hungarianCalculator = text("[Options User Commands]editUserCommand3_title");
        const QString hungarianDone = text("[Options Button]buttonDone_Caption");
        w->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgInterfaceLanguage), QStringLiteral("HU"));
        QCOMPARE(m_config->configText(kCfgUserCommand3Title), hungarianCalculator);
        QCOMPARE(text("[Options Button]buttonDone_Caption"), hungarianDone);
        // The language callback runs first with Hungarian loaded, then voices, then hotkey.
        QCOMPARE(m_calls, (QStringList{QStringLiteral("language ") + hungarianDone, "voices", "hotkey"}));
        QCOMPARE(readGuiLanguage(), QStringLiteral("HU"));
        // Destroying the window after Done must not restore the previous language.
        w.reset();
        // Done keeps the language: nothing is restored when the window goes.
        QCOMPARE(text("[Options Button]buttonDone_Caption"), hungarianDone);
    }

    void warningsBlinkBesideEmptyFields()
    {
        // Only the native language is filled in, so the name and target-language warnings blink.
        m_config->setConfigText(kCfgNativeLanguage, QStringLiteral("HU"));
        auto w = open();
        GeneralSettingsPage *g = w->frameGeneral;
        QVERIFY(w->prefTimer->isActive());
        // 500 ms blink timer; the test calls blinkWarnings itself instead of waiting on it.
        QCOMPARE(w->prefTimer->interval(), 500);
        g->blinkWarnings();
        const bool on = g->warningName->isVisible();
        g->blinkWarnings();
        QCOMPARE(g->warningName->isVisible(), !on); // it blinks
        // One more toggle if needed, so the checks below run in the visible phase.
        if (!g->warningName->isVisible())
            g->blinkWarnings();
        QVERIFY(g->warningName->isVisible());
        QVERIFY(g->warningTargetlang->isVisible());
        QVERIFY(!g->warningOwnlang->isVisible()); // filled in
        g->editusername->setText(QStringLiteral("Cy"));
        // Typing a name hides its warning at once, without waiting for a blink.
        QVERIFY(!g->warningName->isVisible());
        w->showOptionPage(2);
        g->blinkWarnings();
        g->blinkWarnings();
        QVERIFY(!g->warningTargetlang->isVisible()); // only while the page shows
    }

    void treeShowsEveryPage()
    {
        auto w = open();
        // Option-page id paired with the frame that page must show.
        const QList<QPair<int, QWidget *>> pages = {{0, w->frameGeneral}, {1, w->frameStartup},
                                                    {8, w->frameTray},    {2, w->frameVoices},
                                                    {6, w->frameOSD},     {7, w->frameUserCommands}};
        QAbstractItemModel *model = w->vstConfig->model();
        // Three top-level nodes: the first has two children and the third one, six pages in all.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(0, 0).data().toString(), text("[Options Tree]treeGeneral_Caption"));
        QCOMPARE(model->rowCount(model->index(0, 0)), 2);
        QCOMPARE(model->rowCount(model->index(2, 0)), 1);
        for (const auto &[page, frame] : pages) {
            w->showOptionPage(page);
            QCOMPARE(w->currentOptionPage(), page);
            QVERIFY(frame->isVisible());
        }
        // Clicking a node in the tree turns the page as well.
        const QModelIndex voices = model->index(1, 0);
        // Top-level row 1 is the voice page; selecting it in the tree turns the stack.
        w->vstConfig->setCurrentIndex(voices);
        QCOMPARE(w->framesConfig->currentWidget(), w->frameVoices);

        // Tab 2 is backup and 3 support; selectPage(9) is out of range and falls back to tab 0.
        auto backup = open(2);
        QCOMPARE(backup->tabsPreferences->currentWidget(), backup->pageBackup);
        backup->selectPage(3);
        QCOMPARE(backup->tabsPreferences->currentWidget(), backup->pageSupport);
        backup->selectPage(9);
        QCOMPARE(backup->tabsPreferences->currentIndex(), 0);
    }

    void voicePage()
    {
        m_voices = {QStringLiteral("Anna"), QStringLiteral("Bert")};
        // the lists show language and gender; the configuration and the test keep the name
        m_voiceLabels = {QStringLiteral("Anna (English, female)"), QStringLiteral("Bert (magyar, male)")};
        m_config->setConfigText(kCfgVoiceMode, QStringLiteral("2"));
        // The first voice names one no longer installed, while the second is in the list.
        m_config->setConfigText(kCfgFirstVoice, QStringLiteral("Gone"));
        m_config->setConfigText(kCfgSecondVoice, QStringLiteral("Bert"));
        auto w = open();
        w->showOptionPage(2);
        VoiceSettingsPage *v = w->frameVoices;
        QVERIFY(v->rbSAPI->isChecked());
        QCOMPARE(v->combo1stvoice->currentText(), QStringLiteral("Bert (magyar, male)"));
        // Two voices plus one further entry.
        QCOMPARE(v->combo1stvoice->count(), 3);
        QVERIFY(!v->labelNoVoices->isVisible());

        // The test button pronounces with the list's voice in the voice test popup.
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        QTest::mouseClick(v->butTest1, Qt::LeftButton);
        // The test button writes the voice name, not its label, under config_test_engine before
        // the popup opens.
        QCOMPARE(m_values->getValue(QStringLiteral("config_test_engine")), QStringLiteral("Bert"));
        QCOMPARE(PopupTestHook::history().last().kind, PopupKind::VoiceTest);
        QCOMPARE(PopupTestHook::history().last().text, text("[Voice Test Window]labelVoiceTest_Caption"));

        v->combo2ndvoice->setCurrentIndex(1);
        v->saveFrame();
        QCOMPARE(m_config->configText(kCfgFirstVoice), QStringLiteral("Bert"));
        QCOMPARE(m_config->configText(kCfgSecondVoice), QStringLiteral("Anna"));

        // Switching to online turns automatic download on, and saving in online mode empties both
        // voice names.
        v->rbOnline->click();
        QVERIFY(v->cbAutoDownload->isChecked());
        w->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgVoiceMode), QStringLiteral("1"));
        QCOMPARE(m_config->configText(kCfgAutoDownloadVoices), QStringLiteral("1"));
        QCOMPARE(m_config->configText(kCfgFirstVoice), QString());
        QCOMPARE(m_config->configText(kCfgSecondVoice), QString());
    }

    void voicePageWithoutVoices()
    {
        auto w = open();
        w->showOptionPage(2);
        VoiceSettingsPage *v = w->frameVoices;
        // With no voices installed, online is checked and the no-voices label shows.
        QVERIFY(v->rbOnline->isChecked()); // the default mode
        QVERIFY(v->labelNoVoices->isVisible());
        v->rbSAPI->click();
        w->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgVoiceMode), QStringLiteral("2"));
        QCOMPARE(m_config->configText(kCfgFirstVoice), QString());
    }

    void userCommandRows()
    {
        QStringList opened;
        bool openResult = false;
        // Captures locals by reference; init resets m_env before the next test.
        m_env.openPath = [&](const QString &path) {
            opened << path;
            return openResult;
        };
        m_config->setConfigText(kCfgUserCommand1Title, QStringLiteral("Title only"));
        m_config->setConfigText(kCfgUserCommand1Path, QString());
        auto w = open();
        w->showOptionPage(7);
        UserCommandSettingsPage *u = w->frameUserCommands;
        QCOMPARE(u->inputuc[0]->text(), text("[Options User Commands]editUserCommand1_title"));
        QCOMPARE(u->inputup[0]->text(), text("[Options User Commands]editUserCommand1_path"));
        // Titles are limited to 24 characters and paths to 200.
        QCOMPARE(u->inputuc[0]->maxLength(), 24);
        QCOMPARE(u->inputup[0]->maxLength(), 200);

        // Surrounding spaces are trimmed before the path reaches openPath.
        u->inputup[1]->setText(QStringLiteral("  /no/such/program  "));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QTest::mouseClick(u->butExec[1], Qt::LeftButton);
        QCOMPARE(opened, (QStringList{"/no/such/program"}));
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history()[0].text, QStringLiteral("Path is not correct!"));
        QCOMPARE(PopupTestHook::history()[0].kind, PopupKind::Error);
        openResult = true;
        QTest::mouseClick(u->butExec[1], Qt::LeftButton);
        // A successful open adds no popup.
        QCOMPARE(PopupTestHook::history().size(), 1);

        // Without a stand-in the path is resolved for real: a missing file is refused
        // before anything starts.
        m_env.openPath = nullptr;
        auto real = open();
        real->frameUserCommands->inputup[3]->setText(m_data->filePath(QStringLiteral("missing.txt")));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // Row index 3 points at a file that does not exist, so a second error popup is shown.
        real->frameUserCommands->execute(3);
        QCOMPARE(PopupTestHook::history().size(), 2);

        // Choosing a file puts it into the row; Cancel leaves the row alone.
        const QString dict = m_data->filePath(QStringLiteral("dict"));
        // The queued name answers the next file dialog; an empty name acts as Cancel.
        FileDialogTestHook::queueFileName(dict);
        QTest::mouseClick(u->butOpen[2], Qt::LeftButton);
        QCOMPARE(u->inputup[2]->text(), dict);
        FileDialogTestHook::queueFileName(QString());
        u->chooseFile(2);
        QCOMPARE(u->inputup[2]->text(), dict);

        u->inputuc[2]->setText(QStringLiteral("Dictionary"));
        // An emptied path is saved as the language's default title and path for that row, as the
        // last two checks show.
        u->inputup[3]->clear(); // a title without a path
        w->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgUserCommand3Title), QStringLiteral("Dictionary"));
        QCOMPARE(m_config->configText(kCfgUserCommand3Path), dict);
        QCOMPARE(m_config->configText(kCfgUserCommand4Title), text("[Options User Commands]editUserCommand4_title"));
        QCOMPARE(m_config->configText(kCfgUserCommand4Path), text("[Options User Commands]editUserCommand4_path"));
    }

    void startupTrayAndOsdPages()
    {
        m_config->setConfigText(kCfgRunAtLogin, QString());
        // Hotkey 9 and tray click 7 match no radio, so none starts checked.
        m_config->setConfigText(kCfgOsdHotkey, QStringLiteral("9"));
        m_config->setConfigText(kCfgTrayLeftClick, QStringLiteral("7"));
        auto w = open();
        QVERIFY(!w->frameStartup->cbWinStart->isChecked());
        QVERIFY(w->frameStartup->cbAutoUpdateCheck->isChecked());
        QVERIFY(w->frameOSD->cbOSDEnabled->isChecked());
        for (QRadioButton *b : w->frameOSD->rbKey)
            QVERIFY(!b->isChecked());
        QCOMPARE(w->frameTray->rbKey[0]->text(), QStringLiteral("Verbosaurian"));
        QCOMPARE(w->frameTray->rbKey[1]->text(), text("[OSD Menu Window]windowOSDmenu_Caption"));
        w->showOptionPage(6);
        // No key picture is shown while no hotkey radio is chosen.
        QVERIFY(w->frameOSD->imageKeys->pixmap().isNull());
        w->frameOSD->rbKey[2]->click();
        const int altSpaceWidth = w->frameOSD->imageKeys->pixmap().width();
        w->frameOSD->rbKey[3]->click();
        QVERIFY(w->frameOSD->imageKeys->pixmap().width() > altSpaceWidth); // three caps
        // Unchecking OSD stores an empty enabled flag.
        w->frameOSD->cbOSDEnabled->click();
        w->frameStartup->cbWinStart->click();
        w->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgRunAtLogin), QStringLiteral("1"));
        QCOMPARE(m_config->configText(kCfgOsdHotkeyEnabled), QString());
        QCOMPARE(m_config->configText(kCfgOsdHotkey), QStringLiteral("3"));
        // No tray radio was clicked, so the stored 7 is kept.
        QCOMPARE(m_config->configText(kCfgTrayLeftClick), QStringLiteral("7")); // none chosen: kept

        auto again = open();
        again->frameTray->rbKey[4]->click();
        again->buttonYesClick();
        QCOMPARE(m_config->configText(kCfgTrayLeftClick), QStringLiteral("4"));
    }

    void backupTabButtonsRunTheirJobs()
    {
        // Without the program's jobs (a window on its own) both buttons wait.
        auto bare = open(2);
        // Without backup and restore callbacks both buttons stay disabled.
        QVERIFY(!bare->pageBackup->buttonBackup->isEnabled());
        QVERIFY(!bare->pageBackup->buttonRestore->isEnabled());
        bare.reset();

        QStringList jobs;
        QList<QWidget *> owners;
        // Each job records its name and the widget it was given as owner.
        m_env.backup = [&](QWidget *owner) {
            jobs << QStringLiteral("backup");
            owners << owner;
        };
        m_env.restore = [&](QWidget *owner) {
            jobs << QStringLiteral("restore");
            owners << owner;
        };
        auto w = open(2);
        QCOMPARE(w->tabsPreferences->currentWidget(), w->pageBackup);
        QTest::mouseClick(w->pageBackup->buttonRestore, Qt::LeftButton);
        QTest::mouseClick(w->pageBackup->buttonBackup, Qt::LeftButton);
        QCOMPARE(jobs, (QStringList{"restore", "backup"}));
        // Each job shows its dialogs over the preferences window.
        QCOMPARE(owners, (QList<QWidget *>{w.get(), w.get()}));
    }

    void supportFormChecksItsFields()
    {
        QStringList sent;
        m_env.sendSupport = [&](const QString &subject, const QString &email, const QString &message,
                                std::function<void(bool)> done) {
            sent << subject << email << message;
            done(true);
        };
        auto w = open(3);
        SupportPage *s = w->pageSupport;
        // Fourteen subject entries.
        QCOMPARE(s->comboSubject->count(), 14);
        s->editUserEmail->setText(QStringLiteral(" ann@example.org "));
        // With no subject and no message, nothing is sent and those two fields take missingColour,
        // while the filled email stays white.
        s->sendClick();
        QVERIFY(sent.isEmpty());
        QCOMPARE(s->comboSubject->palette().color(QPalette::Base), SupportPage::missingColour());
        QCOMPARE(s->editUserEmail->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(s->editUserMsg->viewport()->palette().color(QPalette::Base), SupportPage::missingColour());

        s->comboSubject->setCurrentIndex(12);
        s->editUserMsg->setPlainText(QStringLiteral("  Help me, please.  "));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QTest::mouseClick(s->SpTBXButton1, Qt::LeftButton);
        QCOMPARE(sent, (QStringList{"I need help", "ann@example.org", "Help me, please."}));
        QCOMPARE(PopupTestHook::history().last().text, text("[Support Messages]msgThanksMessage"));
        QVERIFY(s->editUserEmail->text().isEmpty());
        QVERIFY(s->editUserMsg->toPlainText().isEmpty());

        // Text beyond kMaxMessage characters is cut to that length.
        s->editUserMsg->setPlainText(QString(SupportPage::kMaxMessage + 50, QLatin1Char('x')));
        QCOMPARE(s->editUserMsg->toPlainText().size(), SupportPage::kMaxMessage);
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
