// The preferences inside the running program: the first start leads through the general
// options to the glossary.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "core/localisation.h"
#include "desktop/ui/generalsettingspage.h"
#include "desktop/ui/preferenceswindow.h"
#include "desktop/ui/updatepage.h"
#include "support/applicationfixture.h"
#include "widgets/ui/popupdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace verbo;

namespace {

// Stands in for the glossary window.
class FakeGlossary : public QWidget {
public:
    // FakeGlossary keeps the page index the glossary factory received, so a test can read back
    // which page the application asked to open without building a real glossary window.
    explicit FakeGlossary(int page) : page(page) {}
    int page;
};

} // namespace

// The fixture starts a fresh application in each test slot, and cleanup stops it after every slot,
// so registrations and config changes made in one test do not reach the next.
class TestPreferencesFlow : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;

private Q_SLOTS:
    void initTestCase()
    {
        // The installed exit handler ignores its exit code, so an exit the session window requests
        // does nothing to the test process.
        SessionWindow::setExitHandler([](int) {});
    }
    void cleanup() { m_app.stop(); }

    void firstStartReachesTheGlossaryThroughTheGeneralOptions()
    {
        Application &data = m_app.start();
        // The fake factory must be registered before anything opens the glossary, or the later
        // open would not produce a FakeGlossary whose page can be checked.
        data.windows().registerWindow(ToolWindowKind::Glossary, [](int page) { return new FakeGlossary(page); });
        QVERIFY(data.windows().isAvailable(ToolWindowKind::Preferences));
        // Unset general options are the precondition for the detour through preferences; with them
        // set, the glossary would open directly.
        QVERIFY(!data.generalOptionsSet());
        // No desktop hotkey here (offscreen): the OSD hotkey is off, so Done registers none.
        data.config().setConfigBool(kCfgOsdHotkeyEnabled, false);

        PopupTestHook::clear();
        // The queued Yes answers the first popup without user input, and the history records every
        // popup shown, which is what the size checks count.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        data.openGlossaryWindow(0);
        QCOMPARE(PopupTestHook::history().size(), 1);
        QCOMPARE(PopupTestHook::history()[0].text, localText(QStringLiteral("[Common Messages]msgSetGeneralOptions")));
        auto *prefs = qobject_cast<PreferencesWindow *>(data.windows().window(ToolWindowKind::Preferences));
        QVERIFY(prefs);
        QVERIFY(prefs->isVisible());
        // Preferences must open on the first tab and first option page, where the general options
        // are edited.
        QCOMPARE(prefs->tabsPreferences->currentIndex(), 0);
        QCOMPARE(prefs->currentOptionPage(), 0);
        // The glossary is held back while preferences are open; it is created only after Done.
        QVERIFY(!data.windows().exists(ToolWindowKind::Glossary));
        // The program's backup and restore sit behind the backup tab's buttons.
        QVERIFY(prefs->pageBackup->buttonBackup->isEnabled());
        QVERIFY(prefs->pageBackup->buttonRestore->isEnabled());

        GeneralSettingsPage *general = prefs->frameGeneral;
        QTest::keyClicks(general->editusername, QStringLiteral("Dora"));
        // findText returns -1 for a missing label, which leaves the combo without a selection, so
        // a renamed language shows up as a failure after the click rather than here.
        general->comboOwnlang->setCurrentIndex(general->comboOwnlang->findText(QStringLiteral("German [DE]")));
        general->comboTargetlang->setCurrentIndex(general->comboTargetlang->findText(QStringLiteral("English [EN]")));
        // QTRY_VERIFY below keeps polling the event loop, because the glossary appears only after
        // the click has been processed.
        QTest::mouseClick(prefs->buttonYes, Qt::LeftButton);

        QTRY_VERIFY(data.windows().exists(ToolWindowKind::Glossary));
        QVERIFY(!data.windows().exists(ToolWindowKind::Preferences));
        QVERIFY(data.generalOptionsSet());
        QCOMPARE(data.configText(kCfgUserName), QStringLiteral("Dora"));
        QCOMPARE(static_cast<FakeGlossary *>(data.windows().window(ToolWindowKind::Glossary))->page, 0);
        // Still one popup: finishing the general options shows no further message.
        QCOMPARE(PopupTestHook::history().size(), 1);
        PopupTestHook::clear();
    }

    // From the welcome window to the glossary on a first start: the welcome window stays
    // closed while the message and the general options are shown, and comes back only
    // once the glossary has closed.
    void theWelcomeWindowWaitsUntilTheDetourIsOver()
    {
        Application &data = m_app.start();
        data.windows().registerWindow(ToolWindowKind::Glossary, [](int page) { return new FakeGlossary(page); });
        data.config().setConfigBool(kCfgOsdHotkeyEnabled, false);
        // Clearing user name, native and target language makes generalOptionsSet false, which is
        // checked next.
        for (const auto key : {kCfgUserName, kCfgNativeLanguage, kCfgTargetLanguage})
            data.config().setConfigText(key, QString());
        QVERIFY(!data.generalOptionsSet());
        PopupTestHook::clear();
        // Starts true so the check after closing the main window fails if the popup callback never
        // ran.
        bool mainDuringMessage = true;
        // The 50 ms timer is parented to the popup, so it is dropped if the popup goes away first;
        // it records whether the main window exists while the message is up, then answers Yes.
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            QTimer::singleShot(50, &p, [&] {
                QCoreApplication::processEvents();
                mainDuringMessage = data.windows().exists(ToolWindowKind::Main);
                p.buttonYesClick();
            });
        });
        data.openMainWindow();
        QTRY_VERIFY(data.windows().exists(ToolWindowKind::Main));
        // mainChoice 0 picks the glossary, so closing the main window starts the detour instead of
        // ending the session.
        data.mainChoice = 0; // the glossary
        data.windows().window(ToolWindowKind::Main)->close();
        QTRY_VERIFY(data.windows().exists(ToolWindowKind::Preferences));
        QVERIFY(!mainDuringMessage);
        // Pending events are processed before checking, so a reopening of the main window that had
        // already been queued would be caught.
        QCoreApplication::processEvents();
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));

        auto *prefs = qobject_cast<PreferencesWindow *>(data.windows().window(ToolWindowKind::Preferences));
        GeneralSettingsPage *general = prefs->frameGeneral;
        QTest::keyClicks(general->editusername, QStringLiteral("Dora"));
        general->comboOwnlang->setCurrentIndex(general->comboOwnlang->findText(QStringLiteral("German [DE]")));
        general->comboTargetlang->setCurrentIndex(general->comboTargetlang->findText(QStringLiteral("English [EN]")));
        QTest::mouseClick(prefs->buttonYes, Qt::LeftButton);
        QTRY_VERIFY(data.windows().exists(ToolWindowKind::Glossary));
        QCoreApplication::processEvents();
        QVERIFY(!data.windows().exists(ToolWindowKind::Main));

        // Closing the glossary ends the detour, and only then does the main window come back.
        data.windows().window(ToolWindowKind::Glossary)->close();
        QTRY_VERIFY(data.windows().exists(ToolWindowKind::Main));
        PopupTestHook::clear();
    }
};

QTEST_MAIN(TestPreferencesFlow)
#include "tst_preferencesflow.moc"
