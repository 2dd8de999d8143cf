/*
 * Tests the main menu window, the help window and the about window by driving their widgets with
 * synthetic mouse and key events and finding children by object name. A MainWindow is built from
 * an Environment of callbacks that read and write this object's fields, so a test steers what the
 * window sees by changing those fields and checks what the window called back. Help tests first
 * unpack the built-in help pack into a temporary folder and open HelpWindow on it. Language tests
 * switch the process-wide interface language with loadLanguage, and cleanup puts English back
 * after every test function and data row so the next one starts from English.
 */
#include "core/helppages.h"
#include "core/localisation.h"
#include "desktop/ui/aboutwindow.h"
#include "desktop/ui/helpwindow.h"
#include "desktop/ui/mainwindow.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

using namespace verbo;

class TestMainWindow : public QObject {
    Q_OBJECT

    QString m_language = QStringLiteral("EN");
    // Each code passed to switchLanguage, in call order; tests compare the whole list to see
    // whether a flag click asked for a switch and how often.
    QStringList m_switches;
    bool m_optionsSet = false;
    bool m_glossaryFilled = false;

    // Every lambda captures this, so the window reads the fields at call time: a test that changes
    // m_optionsSet while the window is up changes what the next warning blink shows.
    MainWindow::Environment env()
    {
        MainWindow::Environment e;
        e.generalOptionsSet = [this] { return m_optionsSet; };
        e.glossaryHasExpressions = [this] { return m_glossaryFilled; };
        e.entryAvailable = [](int entry) { return entry != 2; }; // no flashcards yet
        e.interfaceLanguage = [this] { return m_language; };
        // Also updates m_language, so the window's next interfaceLanguage() returns the new code
        // and a click on that flag then counts as no change.
        e.switchLanguage = [this](const QString &code) {
            m_switches.append(code);
            m_language = code;
        };
        e.webAddress = QStringLiteral("https://www.verbosaurian.net");
        return e;
    }

private Q_SLOTS:
    // Qt's test mode points standard paths at test locations instead of the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // QtTest uses one instance of this class for all test functions, so a language loaded by one
    // test would otherwise carry into the next.
    void cleanup() { loadLanguage(QStringLiteral("EN")); }

    void hoverFollowsTheMouseAndStaysOnExitBelow()
    {
        MainWindow w(env());
        w.show();
        QWidget *cover = w.findChild<QWidget *>(QStringLiteral("shpCover"));
        QVERIFY(cover);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("labelMenu0"))->text(), QStringLiteral("Glossary"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("labelMenu5"))->text(), QStringLiteral("Close"));
        // Rows are kRowHeight tall, so a point 10 pixels into the third band maps to row 2; rowAt
        // clamps y outside the menu to the first and last of the six rows, as the next two checks
        // show.
        QTest::mouseMove(cover, QPoint(20, 2 * MainWindow::kRowHeight + 10));
        QCOMPARE(w.hoverRow(), 2);
        QCOMPARE(MainWindow::rowAt(10 * MainWindow::kRowHeight), 5);
        QCOMPARE(MainWindow::rowAt(-5), 0);
        QLabel *highlight = w.findChild<QLabel *>(QStringLiteral("imgHighlight"));
        QVERIFY(highlight->isVisible());
        // The highlight bar is wider than the caption label it sits behind.
        QVERIFY(highlight->width() > w.findChild<QLabel *>(QStringLiteral("labelMenu0"))->width());
    }

    void choosingAnEntryClosesWithIt()
    {
        // Made on the heap with WA_DeleteOnClose so the destroyed spy can see the window delete
        // itself after a choice; a stack object would be freed twice.
        auto *w = new MainWindow(env());
        w->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy chosen(w, &MainWindow::chosen);
        QSignalSpy destroyed(w, &QObject::destroyed);
        w->show();
        QWidget *cover = w->findChild<QWidget *>(QStringLiteral("shpCover"));
        // Flashcards are not part of the program here: nothing happens.
        QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(20, 2 * MainWindow::kRowHeight + 5));
        QVERIFY(chosen.isEmpty());
        // y = 4 * kRowHeight + 5 lies in row 4, which entryAvailable allows, so this release emits
        // chosen(4) and closes the window.
        QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(20, 4 * MainWindow::kRowHeight + 5));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 4);
        // WA_DeleteOnClose deletes through deleteLater, so the destroyed signal arrives only once
        // the event loop runs; QTRY_COMPARE spins it.
        QTRY_COMPARE(destroyed.size(), 1);
    }

    void keyboardChoosesToo()
    {
        MainWindow w(env());
        QSignalSpy chosen(&w, &MainWindow::chosen);
        w.show();
        QTest::keyClick(&w, Qt::Key_Up); // wraps to Close
        // Return chooses the highlighted row, so the spy sees 5, the last of the six rows.
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 5);
    }

    void flagsSwitchTheInterfaceLanguageOnce()
    {
        MainWindow w(env());
        w.show();
        // The US flag stands for EN, the language m_language already holds, so switchLanguage is
        // not called.
        QTest::mouseRelease(w.findChild<QLabel *>(QStringLiteral("flagUS")), Qt::LeftButton);
        QVERIFY(m_switches.isEmpty()); // the language in use: nothing changes
        QTest::mouseRelease(w.findChild<QLabel *>(QStringLiteral("flagHU")), Qt::LeftButton);
        QCOMPARE(m_switches, QStringList{QStringLiteral("HU")});
        // switchLanguage set m_language to HU; setting it back makes the ES click below a real
        // change that only the disabled state can stop.
        m_language = QStringLiteral("EN");
        // a window over this one (the about window) disables it: the flags do nothing
        w.setEnabled(false);
        QTest::mouseRelease(w.findChild<QLabel *>(QStringLiteral("flagES")), Qt::LeftButton);
        QCOMPARE(m_switches, QStringList{QStringLiteral("HU")});
    }

    void warningBlinksBesideWhatNeedsDoing()
    {
        MainWindow w(env());
        w.show();
        // imgWarning3 sits beside the options row and imgWarning0 beside the glossary row; the
        // warning goes to options while they are unset, then moves to the glossary because
        // m_glossaryFilled stays false.
        QLabel *options = w.findChild<QLabel *>(QStringLiteral("imgWarning3"));
        QLabel *glossary = w.findChild<QLabel *>(QStringLiteral("imgWarning0"));
        QTRY_VERIFY_WITH_TIMEOUT(options->isVisible(), 2000);
        QVERIFY(!glossary->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!options->isVisible(), 2000); // it blinks
        m_optionsSet = true;
        QTRY_VERIFY_WITH_TIMEOUT(glossary->isVisible(), 2000);
        QVERIFY(!options->isVisible());
        // The fields outlive this test function, so the flag is set back for the tests that
        // follow.
        m_optionsSet = false;
    }

    void helpWindowJumpsToChapters()
    {
        QTemporaryDir dir;
        QVERIFY(unpackHelp(builtInHelpPack(), dir.path(), QStringLiteral("1")));
        // Opening at the #notes anchor scrolls the page down, which the scroll checks below depend
        // on.
        HelpWindow help(dir.path(), QStringLiteral("#notes"));
        help.show();
        QTextBrowser *browser = help.findChild<QTextBrowser *>(QStringLiteral("browserHelp"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Learning Centre")));
        QCOMPARE(help.statusText(), QStringLiteral("Right click: table of contents"));
        QMenu *menu = help.contentsMenu();
        // The contents menu holds one action per chapter, in chapter order.
        QCOMPARE(menu->actions().size(), HelpWindow::chapters().size());
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("  Glossary"));
        // Action 0 jumps to an earlier chapter and action 7 to a later one, so the scroll value
        // must fall below and then rise above the position of the notes chapter.
        const int atNotes = browser->verticalScrollBar()->value();
        menu->actions().at(0)->trigger();
        QVERIFY(browser->verticalScrollBar()->value() < atNotes);
        QVERIFY(atNotes > 0);
        menu->actions().at(7)->trigger();
        QVERIFY(browser->verticalScrollBar()->value() > atNotes);
    }

    void helpOpensTheManualOfTheInterfaceLanguage_data()
    {
        // Each row gives a language code, the page file the window must open for it and a heading
        // that page must contain.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << "EN"
                                 << "help_glossary.htm"
                                 << "Flashcards";
        QTest::newRow("Spanish") << "ES"
                                 << "help_glossary_es.htm"
                                 << "Tarjetas";
        QTest::newRow("Hungarian") << "HU"
                                   << "help_glossary_hu.htm"
                                   << "Szókártyák";
    }
    void helpOpensTheManualOfTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        QTemporaryDir dir;
        QVERIFY(unpackHelp(builtInHelpPack(), dir.path(), QStringLiteral("1")));
        // The language is loaded before HelpWindow is built, because the window picks its page
        // from the language in use when it opens.
        QVERIFY(loadLanguage(language));
        HelpWindow help(dir.path(), QStringLiteral("#flashcards"));
        help.show();
        QCOMPARE(QFileInfo(help.page()).fileName(), page);
        QTextBrowser *browser = help.browser();
        QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), page);
        QVERIFY(browser->toPlainText().contains(heading));
        QVERIFY(browser->verticalScrollBar()->value() > 0); // at the chapter
        // Switching the interface language while the window is open turns to that manual.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        // After English is loaded, retranslateUi turns the open window to the English page.
        help.retranslateUi();
        QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("help_glossary.htm"));
    }

    void helpFallsBackToEnglishWhereATranslationIsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(unpackHelp(builtInHelpPack(), dir.path(), QStringLiteral("1")));
        // With the Hungarian page removed, the window must fall back to the English one.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("help_glossary_hu.htm"))));
        QVERIFY(loadLanguage(QStringLiteral("HU")));
        HelpWindow help(dir.path(), QString());
        QCOMPARE(QFileInfo(help.page()).fileName(), QStringLiteral("help_glossary.htm"));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Getting started")));
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void aboutShowsVersionAndNotice()
    {
        AboutWindow about(QStringLiteral("1.2.3.4"), QStringLiteral("https://www.verbosaurian.net"));
        about.show();
        QCOMPARE(about.caption(), QStringLiteral("About"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labelVersion"))->text(), QStringLiteral("version 1.2.3.4"));
        QTextEdit *note = about.findChild<QTextEdit *>(QStringLiteral("richNote"));
        QVERIFY(note->isReadOnly());
        // A cursor width of 0 hides the caret in the read-only notice.
        QCOMPARE(note->cursorWidth(), 0);
        // Masking with AlignHCenter checks the centring bit alone, whatever other alignment bits
        // the block carries.
        QCOMPARE(note->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("buttonOK")), Qt::LeftButton);
        QVERIFY(!about.isVisible());
    }

    // Every text of the about window follows the interface language, and Enter and Escape
    // close it as its OK button does.
    void aboutSpeaksTheInterfaceLanguageAndTakesDialogKeys_data()
    {
        // Each row gives the language, the expected version label, the OK caption, the start of
        // the notice and the key that must close the window.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("noticeStart");
        QTest::addColumn<int>("key");
        QTest::newRow("en, Escape") << "EN"
                                    << "version 1.2.3.4"
                                    << "OK"
                                    << "Verbosaurian is a" << int(Qt::Key_Escape);
        QTest::newRow("es, Enter") << "ES"
                                   << "versión 1.2.3.4"
                                   << "Aceptar"
                                   << "Verbosaurian es un" << int(Qt::Key_Return);
        // Hungarian puts the number before the word, so the whole label is compared, not a prefix.
        QTest::newRow("hu, Escape") << "HU"
                                    << "1.2.3.4 verzió"
                                    << "OK"
                                    << "A Verbosaurian" << int(Qt::Key_Escape);
    }
    void aboutSpeaksTheInterfaceLanguageAndTakesDialogKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, version);
        QFETCH(QString, ok);
        QFETCH(QString, noticeStart);
        QFETCH(int, key);
        QVERIFY(loadLanguage(language));
        AboutWindow about(QStringLiteral("1.2.3.4"), QStringLiteral("https://www.verbosaurian.net"));
        about.show();
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labelVersion"))->text(), version);
        QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("buttonOK"))->text(), ok);
        const QString notice = about.findChild<QTextEdit *>(QStringLiteral("richNote"))->toPlainText();
        QVERIFY2(notice.startsWith(noticeStart), qPrintable(notice.left(40)));
        // The key column is stored as int and cast back to Qt::Key here.
        QTest::keyClick(&about, Qt::Key(key));
        QVERIFY(!about.isVisible());
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
