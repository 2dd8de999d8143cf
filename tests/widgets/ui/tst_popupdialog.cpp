// The popup dialog: every kind's layout and results, copy and paste, the blinking
// countdown, the voice test and the jobs with Cancel.
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "support/testhome.h"
#include "widgets/popupkind.h"
#include "widgets/ui/framededit.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/skinbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

using namespace verbo;

namespace {

// Builds a screenshots folder beside the test binary. mkpath creates any missing parents and also
// succeeds when the folder already exists. Its result is not checked here, so a failure shows up
// only when a later save() returns false.
QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Runs f on the shown popup after ms milliseconds.
void later(PopupDialog &p, int ms, std::function<void(PopupDialog &)> f)
{
    // The timer uses p as its context, so Qt drops the call if p is destroyed first. The QPointer
    // check is a second guard: the callback never dereferences a popup that has already been
    // deleted.
    QPointer<PopupDialog> guard(&p);
    QTimer::singleShot(ms, &p, [guard, f] {
        if (guard)
            f(*guard);
    });
}

} // namespace

class TestPopup : public QObject {
    Q_OBJECT
    test::TestHome m_home;

private Q_SLOTS:
    // Every expected English string below, such as the tooltips and "Voice test:", comes from this
    // EN language file, so it must load before any test runs.
    void initTestCase() { QVERIFY(loadLanguage(QStringLiteral("EN"))); }

    // Runs after every test function and every data row. Hooks, jobs and the speaker are lambdas
    // that capture locals of the finished test by reference, so leaving any of them registered
    // would let the next test call into dangling captures. Registering an empty job clears that
    // kind's job.
    void cleanup()
    {
        PopupTestHook::clear();
        registerPopupJob(PopupKind::VoiceDownload, {});
        registerPopupJob(PopupKind::GlossaryLookup, {});
        registerPopupJob(PopupKind::UpdateDownload, {});
        registerPopupJob(PopupKind::SingleVoiceDownload, {});
        setPopupNamedValues(nullptr);
        setVoiceTestSpeaker({});
    }

    // Remaining milliseconds round to the nearest whole second, and exact halves go to the even
    // second: 2500 gives 2, 1500 gives 2, 3500 gives 4 and 500 gives 0. Values of zero or below
    // clamp to 00:00.
    void countdownText_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("text");
        QTest::newRow("3000") << 3000 << "00:03";
        QTest::newRow("2700") << 2700 << "00:03";
        QTest::newRow("2500 halves to even") << 2500 << "00:02";
        QTest::newRow("1500 halves to even") << 1500 << "00:02";
        QTest::newRow("3500 halves to even") << 3500 << "00:04";
        QTest::newRow("1200") << 1200 << "00:01";
        QTest::newRow("500") << 500 << "00:00";
        QTest::newRow("0") << 0 << "00:00";
        QTest::newRow("below 0") << -300 << "00:00";
    }
    void countdownText()
    {
        QFETCH(int, remaining);
        // QTEST compares the result with the "text" column of the current row.
        QTEST(verbo::countdownText(remaining), "text");
    }

    void countdownBlinksDownToZero()
    {
        // Starting at 3000 ms with 300 ms steps, the countdown reaches 0 on the 10th tick, and
        // tick() returns false from then on. The label visibility flips on every tick, starting
        // visible, which is what makes it blink.
        PopupCountdown c(3000);
        QStringList texts;
        QList<bool> shown;
        int ticks = 0;
        bool goesOn = true;
        // The cap of 100 ticks keeps the loop finite if tick() never returns false.
        while (goesOn && ticks < 100) {
            goesOn = c.tick(300);
            texts << c.text();
            shown << c.labelVisible();
            ++ticks;
        }
        QCOMPARE(ticks, 10);
        QCOMPARE(c.remaining(), 0);
        QVERIFY(!c.running());
        QCOMPARE(texts.first(), QStringLiteral("00:03"));
        QCOMPARE(texts.last(), QStringLiteral("00:00"));
        QCOMPARE(shown.mid(0, 4), (QList<bool>{true, false, true, false}));
        // a stopped countdown stays where it is
        PopupCountdown s(5000);
        // A tick with no argument takes 300 ms, so 5000 drops to 4700. After stop(), tick()
        // returns false and leaves the remaining time untouched.
        s.tick();
        s.stop();
        QVERIFY(!s.tick());
        QCOMPARE(s.remaining(), 4700);
    }

    // A name left out of the "visible" column must be hidden. labelAutoClose appears in no row, so
    // setup() alone never shows the auto-close label. An icon of -1 means no icon is visible, as
    // happens for the out-of-range kind 13.
    void kindLayouts_data()
    {
        QTest::addColumn<PopupKind>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("visible"); // the visible controls besides the icon
        QTest::newRow("question") << PopupKind::Question << 0 << "msgText buttonYes buttonCancel";
        QTest::newRow("error") << PopupKind::Error << 1 << "msgText buttonYes";
        QTest::newRow("voice download") << PopupKind::VoiceDownload << 2 << "msgText workProgress buttonCancel";
        QTest::newRow("glossary lookup") << PopupKind::GlossaryLookup << 2 << "workProgress buttonCancel";
        QTest::newRow("read-only text") << PopupKind::ReadOnlyText << 3 << "textRichFrame buttonYes";
        QTest::newRow("voice test") << PopupKind::VoiceTest << 3
                                    << "labelVoiceTestTitle labelVoiceTestEngine editFrame buttonVoiceTest buttonYes";
        QTest::newRow("information") << PopupKind::Information << 3 << "msgText buttonYes";
        QTest::newRow("update download") << PopupKind::UpdateDownload << 2 << "workProgress buttonCancel";
        QTest::newRow("copy and paste") << PopupKind::CopyPasteText << 3
                                        << "textRichFrame buttonYes buttonCopy buttonPaste";
        QTest::newRow("correct") << PopupKind::CorrectAnswer << 4 << "msgText buttonYes buttonCancel";
        QTest::newRow("wrong") << PopupKind::WrongAnswer << 5 << "msgText buttonYes buttonCancel";
        QTest::newRow("skipped") << PopupKind::SkippedAnswer << 6 << "msgText buttonYes buttonCancel";
        QTest::newRow("single voice download") << PopupKind::SingleVoiceDownload << 2 << "msgText buttonCancel";
        QTest::newRow("unknown kind") << PopupKind(13) << -1 << "msgText";
    }
    void kindLayouts()
    {
        QFETCH(PopupKind, kind);
        QFETCH(int, icon);
        QFETCH(QString, visible);
        PopupDialog p;
        // Passing a height and width of 0 selects the default size, which is 297 x 160 for every
        // kind (checked below).
        p.setup(QStringLiteral("Text"), kind, 0, 0);
        const QStringList names{
            "msgText",     "workProgress",    "textRichFrame", "labelVoiceTestTitle", "labelVoiceTestEngine",
            "editFrame",   "buttonVoiceTest", "buttonYes",     "buttonCancel",        "buttonCopy",
            "buttonPaste", "labelAutoClose"};
        const QStringList expected = visible.split(QLatin1Char(' '));
        for (const QString &name : names) {
            auto *w = p.findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            // isVisibleTo() judges visibility relative to the dialog, so the layout can be checked
            // without showing any window.
            QVERIFY2(w->isVisibleTo(&p) == expected.contains(name), qPrintable(name));
        }
        // All seven icons icon0 to icon6 share the position of icons[0]. Only the icon whose index
        // matches the row is visible, so they swap in place.
        for (int i = 0; i < 7; ++i) {
            auto *w = p.findChild<QWidget *>(QStringLiteral("icon%1").arg(i));
            QCOMPARE(w->isVisibleTo(&p), i == icon);
            QCOMPARE(w->pos(), p.icons[0]->pos());
        }
        QCOMPARE(p.size(), QSize(297, 160));
        // job kinds have no close box
        QCOMPARE(p.buttons().close, !(kind == PopupKind::VoiceDownload || kind == PopupKind::GlossaryLookup ||
                                      kind == PopupKind::UpdateDownload || kind == PopupKind::SingleVoiceDownload));
    }

    void sizesAndPlaces()
    {
        PopupDialog question;
        question.setup(QStringLiteral("Delete?"), PopupKind::Question, 0, 0);
        PopupDialog error;
        // The third argument is the height and the fourth the width, so 200 and 0 give 297 x 200:
        // the default width with the given height.
        error.setup(QStringLiteral("Failed."), PopupKind::Error, 200, 0);
        QCOMPARE(error.size(), QSize(297, 200));
        // the lone OK sits where Cancel sits in a question
        QCOMPARE(error.buttonYes->geometry().right(), question.buttonCancel->geometry().right());
        QCOMPARE(error.height() - error.buttonYes->y(), question.height() - question.buttonCancel->y());
        QVERIFY(question.buttonYes->geometry().right() < question.buttonCancel->geometry().left());
        QCOMPARE(question.buttonYes->size(), QSize(32, 32));

        PopupDialog text;
        // Height 300 and width 500 give a 500 x 300 dialog, which confirms the argument order.
        text.setup(QStringLiteral("log"), PopupKind::ReadOnlyText, 300, 500);
        QCOMPARE(text.size(), QSize(500, 300));
        QVERIFY(text.textRich->isReadOnly());
        QCOMPARE(text.textRich->toPlainText(), QStringLiteral("log"));
        QVERIFY(text.textRichFrame->geometry().bottom() < text.buttonYes->geometry().top());

        // language files break lines with CR
        PopupDialog multi;
        multi.setup(QStringLiteral("New version is available.\rWould you like to upgrade?"), PopupKind::Question, 0, 0);
        // The CR from language files must come out as a real newline, otherwise the label would
        // show the text on one line.
        QCOMPARE(multi.msgText->text(), QStringLiteral("New version is available.\nWould you like to upgrade?"));
        // outside text is never read as markup
        QCOMPARE(multi.msgText->textFormat(), Qt::PlainText);
    }

    void wrongAnswerGrowsToFit()
    {
        // The text is long enough that, wrapped at width 420, it needs more room than the 180
        // pixel minimum height.
        const QString longText = QStringLiteral("The right answer was: ") + QString(40, QLatin1Char('x')) +
                                 QStringLiteral(" and here is a long explanation of it.").repeated(8);
        PopupDialog p;
        p.setup(longText, PopupKind::WrongAnswer, 180, 420);
        QCOMPARE(p.width(), 420);
        QVERIFY(p.height() > 180);
        QCOMPARE(p.msgText->pos(), QPoint(49, 32));
        QVERIFY(p.msgText->geometry().bottom() < p.buttonYes->geometry().top());
        // Height = max(requested height, message height + 84). A message 150 pixels tall gives
        // max(180, 234) = 234. The short text below keeps 420 x 180.
        QCOMPARE(p.height(), std::max(180, p.msgText->height() + 84));
        PopupDialog shortOne;
        shortOne.setup(QStringLiteral("No."), PopupKind::SkippedAnswer, 180, 420);
        QCOMPARE(shortOne.size(), QSize(420, 180));
    }

    void queuedAnswers()
    {
        // Queued answers are used first in, first out, one for each showPopup call, and no dialog
        // interaction is needed.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        PopupTestHook::queueAnswer(PopupAnswer::Paste);
        QCOMPARE(showPopup(nullptr, QStringLiteral("Sure?"), 0, 0, PopupKind::Question), PopupAnswer::Yes);
        QCOMPARE(showPopup(nullptr, QStringLiteral("Sure?"), 0, 0, PopupKind::Question), PopupAnswer::Cancel);
        QCOMPARE(showPopup(nullptr, QStringLiteral("text"), 500, 500, PopupKind::CopyPasteText), PopupAnswer::Paste);
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        // The history records each call's kind, height and answer in call order. Entry 2 is the
        // third call, which was made with height 500.
        const auto history = PopupTestHook::history();
        QCOMPARE(history.size(), 3);
        QCOMPARE(history[2].kind, PopupKind::CopyPasteText);
        QCOMPARE(history[2].height, 500);
        QCOMPARE(history[1].result, PopupAnswer::Cancel);
    }

    void questionAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<PopupAnswer>("result");
        QTest::newRow("Yes") << "yes" << PopupAnswer::Yes;
        QTest::newRow("Cancel") << "cancel" << PopupAnswer::Cancel;
        QTest::newRow("Escape") << "escape" << PopupAnswer::Cancel;
        QTest::newRow("Enter") << "enter" << PopupAnswer::Yes;
        QTest::newRow("close box") << "close" << PopupAnswer::Cancel;
    }
    void questionAnswers()
    {
        QFETCH(QString, action);
        QWidget owner;
        owner.setGeometry(100, 100, 500, 400);
        owner.show();
        QPoint centre;
        // The hook runs once the dialog is shown, while showPopup is still waiting for an answer.
        // That is why the centre is captured here, before the action closes the dialog.
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            centre = p.geometry().center();
            if (action == QLatin1String("yes"))
                QTest::mouseClick(p.buttonYes, Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(p.buttonCancel, Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&p, Qt::Key_Escape);
            else if (action == QLatin1String("enter"))
                QTest::keyClick(&p, Qt::Key_Return);
            else
                p.close();
        });
        QTEST(showPopup(&owner, QStringLiteral("Delete the expression?"), 0, 0, PopupKind::Question), "result");
        // The popup is centred on its owner. Two pixels of Manhattan distance allow for rounding
        // when the sizes differ by an odd number.
        QVERIFY((centre - owner.geometry().center()).manhattanLength() <= 2);
    }

    void copyAndPaste_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<PopupAnswer>("result");
        QTest::newRow("copy") << false << PopupAnswer::Yes;
        QTest::newRow("paste") << true << PopupAnswer::Paste;
    }
    void copyAndPaste()
    {
        QFETCH(bool, paste);
        // The clipboard is seeded with "old", so the comparison afterwards proves that both Copy
        // and Paste write the dialog's text to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            QVERIFY(!p.buttonCopy->toolTip().isEmpty());
            QTest::mouseClick(paste ? p.buttonPaste : p.buttonCopy, Qt::LeftButton);
        });
        const QString text = QStringLiteral("Hola, ¿qué tal?\nBien.");
        // Copy answers Yes and Paste answers Paste. The caller uses that difference to decide
        // whether to insert the text.
        QTEST(showPopup(nullptr, text, 500, 500, PopupKind::CopyPasteText), "result");
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void hintsComeFromTheLanguageFile()
    {
        PopupDialog p;
        // A freshly built dialog already shows these texts, so they are applied at construction
        // from the loaded language file rather than by setup().
        QCOMPARE(p.buttonCopy->toolTip(), QStringLiteral("Copy to clipboard"));
        QCOMPARE(p.buttonPaste->toolTip(), QStringLiteral("Paste to translation editor"));
        QCOMPARE(p.buttonVoiceTest->toolTip(), QStringLiteral("Pronounce"));
        QCOMPARE(p.caption(), QStringLiteral("Verbosaurian"));
    }

    void correctAnswerClosesByItself()
    {
        QString firstText;
        bool firstShown = false;
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            // The hook runs at show time, so the label is sampled 450 ms later, once the countdown
            // is under way. At that point 3000 or 2700 ms remain, and both round to 00:03.
            later(p, 450, [&](PopupDialog &q) {
                firstText = q.labelAutoClose->text();
                firstShown = q.labelAutoClose->isVisible();
            });
        });
        QElapsedTimer clock;
        clock.start();
        // With no answer given, CorrectAnswer closes itself with Cancel when its 3000 ms countdown
        // runs out. The 2900 ms floor leaves room for timer jitter.
        QCOMPARE(showPopup(nullptr, QStringLiteral("Correct!"), 0, 0, PopupKind::CorrectAnswer), PopupAnswer::Cancel);
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() < 6000);
        QCOMPARE(firstText, QStringLiteral("00:03"));
        QVERIFY(firstShown);
    }

    void cancelStopsTheCountdown()
    {
        bool stillOpen = false;
        bool labelShown = false;
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            // The first Cancel, at 350 ms, only stops the countdown. The dialog stays open with
            // the label still visible until the second Cancel at 1400 ms.
            later(p, 350, [&](PopupDialog &q) { QTest::mouseClick(q.buttonCancel, Qt::LeftButton); });
            later(p, 1400, [&](PopupDialog &q) {
                stillOpen = q.isVisible() && !q.countdown().running();
                labelShown = q.labelAutoClose->isVisible();
                QTest::mouseClick(q.buttonCancel, Qt::LeftButton);
            });
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(showPopup(nullptr, QStringLiteral("Wrong."), 180, 420, PopupKind::WrongAnswer), PopupAnswer::Cancel);
        QVERIFY(stillOpen);
        QVERIFY(labelShown);
        // The window closes well before a running countdown plus the delay would have allowed,
        // which shows that the countdown really stopped.
        QVERIFY(clock.elapsed() < 4000);

        // Yes during the countdown answers Yes at once
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            // Yes is not swallowed by the countdown the way the first Cancel is: one click answers
            // Yes and closes the dialog.
            later(p, 350, [&](PopupDialog &q) { QTest::mouseClick(q.buttonYes, Qt::LeftButton); });
        });
        QCOMPARE(showPopup(nullptr, QStringLiteral("Skipped."), 180, 420, PopupKind::SkippedAnswer), PopupAnswer::Yes);
    }

    void jobRunsToItsEnd()
    {
        QList<int> positions;
        int maximum = 0;
        // A registered job runs while its kind's popup is shown, and the popup ends with Cancel
        // when the job returns. The second member, left empty here, is the abort callback.
        registerPopupJob(PopupKind::GlossaryLookup,
                         {[&](PopupJobContext &ctx) {
                              ctx.setProgressMaximum(5);
                              // The loop includes 5, so it records six positions, 0 to 5.
                              for (int i = 0; i <= 5 && !ctx.stopRequested(); ++i) {
                                  ctx.setProgress(i);
                                  // processEvents lets the progress bar take the new value before
                                  // it is read back.
                                  ctx.processEvents();
                                  // ownerWindow() is the popup itself, so the job can read the
                                  // popup's own progress bar.
                                  auto *p = static_cast<PopupDialog *>(static_cast<QWidget *>(ctx.ownerWindow()));
                                  positions << p->workProgress->value();
                                  maximum = p->workProgress->maximum();
                              }
                          },
                          {}});
        QCOMPARE(showPopup(nullptr, QString(), 0, 0, PopupKind::GlossaryLookup), PopupAnswer::Cancel);
        QCOMPARE(positions, (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(maximum, 5);
        // a kind without a registered job ends at once
        QCOMPARE(showPopup(nullptr, QString(), 0, 0, PopupKind::UpdateDownload), PopupAnswer::Cancel);
    }

    // Cancel requests a stop for the first three kinds and calls the abort callback for all of
    // them except GlossaryLookup. For SingleVoiceDownload only the abort callback works, because
    // stopRequested never turns true.
    void cancelStopsAJob_data()
    {
        QTest::addColumn<PopupKind>("kind");
        QTest::addColumn<bool>("stops"); // Cancel sets "stop requested"
        QTest::addColumn<bool>("aborts"); // Cancel sets the shared abort flag
        QTest::newRow("voice download") << PopupKind::VoiceDownload << true << true;
        QTest::newRow("glossary lookup") << PopupKind::GlossaryLookup << true << false;
        QTest::newRow("update download") << PopupKind::UpdateDownload << true << true;
        QTest::newRow("single voice") << PopupKind::SingleVoiceDownload << false << true;
    }
    void cancelStopsAJob()
    {
        QFETCH(PopupKind, kind);
        QFETCH(bool, stops);
        QFETCH(bool, aborts);
        bool abortFlag = false;
        bool sawStop = false;
        int steps = 0;
        // The job polls for up to 200 steps of 10 ms. It leaves on a stop request or when the
        // abort callback has set the flag. Ending with steps below 200 proves that Cancel cut it
        // short.
        PopupJob job{[&](PopupJobContext &ctx) {
                         for (steps = 0; steps < 200; ++steps) {
                             if (ctx.stopRequested()) {
                                 sawStop = true;
                                 return;
                             }
                             if (abortFlag)
                                 return;
                             ctx.wait(10);
                         }
                     },
                     [&] { abortFlag = true; }};
        // Cancel pressed by a person while the job runs
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            later(p, 500, [&](PopupDialog &q) { QTest::mouseClick(q.buttonCancel, Qt::LeftButton); });
        });
        // The second value is the window's starting alpha out of 255. A value of 255 makes the
        // window fully opaque.
        QCOMPARE(showPopup(nullptr, QStringLiteral("Working"), 0, 0, kind, {job, 255}), PopupAnswer::Cancel);
        QCOMPARE(sawStop, stops);
        QCOMPARE(abortFlag, aborts);
        QVERIFY(steps < 200);

        // and the same through the test hook
        PopupTestHook::setOnShown({});
        abortFlag = sawStop = false;
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        QCOMPARE(showPopup(nullptr, QStringLiteral("Working"), 0, 0, kind, {job, 255}), PopupAnswer::Cancel);
        QCOMPARE(sawStop, stops);
        QCOMPARE(abortFlag, aborts);
        // The loop resets steps to 0, so a result of 0 means the job did start but saw the stop
        // request or the abort flag at its first check. The queued Cancel is applied before the
        // job's first wait.
        QCOMPARE(steps, 0);
    }

    void closingAJobOnlyAsksItToStop()
    {
        bool stayedOpen = false;
        PopupJob job{[&](PopupJobContext &ctx) {
                         auto *w = static_cast<QWidget *>(ctx.ownerWindow());
                         // Inside a running job, close() only sets the stop request. The window
                         // stays visible until the job returns.
                         w->close();
                         stayedOpen = w->isVisible() && ctx.stopRequested();
                     },
                     {}};
        QCOMPARE(showPopup(nullptr, QString(), 0, 0, PopupKind::GlossaryLookup, {job, 255}), PopupAnswer::Cancel);
        QVERIFY(stayedOpen);
    }

    void jobFailureStaysInside()
    {
        PopupJob job{[](PopupJobContext &) { throw std::runtime_error("network down"); }, {}};
        // An exception thrown by the job is caught and logged as this warning, and the popup still
        // ends with Cancel. QTest fails the test if the warning is not emitted.
        QTest::ignoreMessage(QtWarningMsg, "popup job failed: network down");
        QCOMPARE(showPopup(nullptr, QString(), 0, 0, PopupKind::VoiceDownload, {job, 255}), PopupAnswer::Cancel);
    }

    void singleVoiceDownloadStartsUnseen()
    {
        double before = -1;
        double after = -1;
        PopupJob job{[&](PopupJobContext &ctx) {
                         auto *w = static_cast<QWidget *>(ctx.ownerWindow());
                         before = w->windowOpacity();
                         ctx.setAlpha(255);
                         after = w->windowOpacity();
                     },
                     {}};
        // A starting alpha of 1 out of 255 gives an opacity of about 0.004, so the window starts
        // invisible. setAlpha(255) then makes it fully opaque at 1.0.
        QCOMPARE(
            showPopup(nullptr, QStringLiteral("Requesting voices"), 0, 0, PopupKind::SingleVoiceDownload, {job, 1}),
            PopupAnswer::Cancel);
        QVERIFY(before < 0.01);
        QCOMPARE(after, 1.0);
    }

    void voiceTest()
    {
        NamedValues values;
        values.setValue(QStringLiteral("config_test_engine"), QStringLiteral("flite: slt"));
        // The engine label is filled from the named value config_test_engine. The last tested text
        // is stored back into the same NamedValues.
        setPopupNamedValues(&values);
        QStringList spoken;
        setVoiceTestSpeaker(
            [&](const QString &voice, const QString &text) { spoken << voice + QLatin1Char('|') + text; });
        QString engineShown;
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            engineShown = p.labelVoiceTestEngine->text();
            // The padding is trimmed before the text is spoken and stored, so both records read
            // "buenos días".
            p.editVoiceTest->setText(QStringLiteral("  buenos días  "));
            QTest::mouseClick(p.buttonVoiceTest, Qt::LeftButton);
            QVERIFY(p.isVisible()); // the window stays open
            // The button and Enter in the edit each pronounce the text once without closing the
            // dialog, which gives two entries in spoken.
            QTest::keyClick(p.editVoiceTest, Qt::Key_Return); // Enter in the edit pronounces too
            QVERIFY(p.isVisible());
            QTest::mouseClick(p.buttonYes, Qt::LeftButton);
        });
        const QString title = localText(QStringLiteral("[Voice Test Window]labelVoiceTest_Caption"));
        QCOMPARE(showPopup(nullptr, title, 0, 0, PopupKind::VoiceTest), PopupAnswer::Yes);
        QCOMPARE(engineShown, QStringLiteral("flite: slt"));
        QCOMPARE(spoken, (QStringList{"flite: slt|buenos días", "flite: slt|buenos días"}));
        QCOMPARE(values.getValue(QStringLiteral("config_test_engine_text")), QStringLiteral("buenos días"));

        // the next test starts with the last tested text
        QString editShown;
        PopupTestHook::setOnShown([&](PopupDialog &p) {
            editShown = p.editVoiceTest->text();
            QCOMPARE(p.labelVoiceTestTitle->text(), QStringLiteral("Voice test:"));
            // setModalResult ends the dialog with Yes without any click.
            p.setModalResult(PopupAnswer::Yes);
        });
        showPopup(nullptr, title, 0, 0, PopupKind::VoiceTest);
        QCOMPARE(editShown, QStringLiteral("buenos días"));
    }

    void unansweredPopupDoesNotHang()
    {
        // With no hook and no queued answer, showPopup gives up, logs this warning and returns
        // Cancel. The 6 in the message is Information's integer value.
        QTest::ignoreMessage(QtWarningMsg,
                             "popup of kind 6 was not answered, closing it with Cancel: Nobody answers this");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(showPopup(nullptr, QStringLiteral("Nobody answers this"), 0, 0, PopupKind::Information),
                 PopupAnswer::Cancel);
        // The 20 second bound shows the give-up happens on its own rather than waiting forever.
        QVERIFY(clock.elapsed() < 20000);
    }

    void unknownKindShowsOnlyTheMessage()
    {
        PopupTestHook::setOnShown([](PopupDialog &p) { QTest::keyClick(&p, Qt::Key_Escape); });
        // Kind 42 is out of range. As with kind 13 above, only the message is shown, and Escape
        // still answers Cancel.
        QCOMPARE(showPopup(nullptr, QStringLiteral("Just a note"), 0, 0, PopupKind(42)), PopupAnswer::Cancel);
    }

    void screenshots()
    {
        const QString dir = screenshotDir();
        NamedValues values;
        values.setValue(QStringLiteral("config_test_engine"), QStringLiteral("English (flite: slt)"));
        values.setValue(QStringLiteral("config_test_engine_text"), QStringLiteral("Good morning!"));
        setPopupNamedValues(&values);
        const QList<QPair<PopupKind, QString>> samples{
            {PopupKind::Question, "Do you really want to delete the selected expression?"},
            {PopupKind::Error, "Please fill in the expression before saving."},
            {PopupKind::VoiceDownload, "Downloading the voice files of your glossary..."},
            {PopupKind::GlossaryLookup, QString()},
            {PopupKind::ReadOnlyText, "Line 3: the item has no expression.\nLine 7: duplicate item skipped."},
            {PopupKind::VoiceTest, "Voice test:"},
            {PopupKind::Information, "Memorizing completed!"},
            {PopupKind::UpdateDownload, QString()},
            {PopupKind::CopyPasteText, "Buenos días, ¿cómo estás?\nGood morning, how are you?"},
            {PopupKind::CorrectAnswer, "Correct!"},
            {PopupKind::WrongAnswer, "Wrong!\n\nThe right answer: la mariposa (the butterfly)"},
            {PopupKind::SkippedAnswer, "Skipped.\n\nThe right answer: el murciélago"},
            {PopupKind::SingleVoiceDownload, "Requesting the voices of the expression..."},
        };
        for (const auto &[kind, text] : samples) {
            PopupDialog p;
            // ReadOnlyText and CopyPasteText get 260 x 420 and the two growing kinds get 180 x
            // 420. Every other kind uses the default size from 0 x 0.
            const bool big = kind == PopupKind::ReadOnlyText || kind == PopupKind::CopyPasteText;
            const bool grows = kind == PopupKind::WrongAnswer || kind == PopupKind::SkippedAnswer;
            p.setup(text, kind, big ? 260 : (grows ? 180 : 0), big || grows ? 420 : 0);
            p.workProgress->setRange(0, 120);
            p.workProgress->setValue(45);
            if (kind == PopupKind::VoiceDownload)
                p.workProgress->setFormat(QStringLiteral("120 / 45"));
            // setup() leaves the countdown label hidden, so it is filled and shown by hand for the
            // kinds that count down.
            if (grows || kind == PopupKind::CorrectAnswer) {
                p.labelAutoClose->setText(QStringLiteral("00:03"));
                p.labelAutoClose->show();
            }
            p.show();
            // workStarter is stopped right after show(), so the job kinds are captured in the
            // state set up above.
            p.workStarter->stop();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            // Files are named after the kind's integer value, for example popup_kind6.png.
            QVERIFY(p.grab().save(dir + QStringLiteral("/popup_kind%1.png").arg(int(kind))));
        }
    }
};

QTEST_MAIN(TestPopup)
#include "tst_popupdialog.moc"
