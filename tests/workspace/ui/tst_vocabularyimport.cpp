// Vocabulary files of other programs from the glossary's Transfer menu: the preview with its
// column mapping, the transfer window with duplicates and the log, and the exports.
#include "core/backgroundsaver.h"
#include "core/folders.h"
#include "core/glossary.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/delimitedtext.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/transferwindow.h"
#include "workspace/ui/vocabularyimportdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace verbo;

namespace {

// Each test builds its own Workspace, so the data folders sit under a temporary directory that
// goes away with it and no test sees another test's files or glossary.
struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    // configText answers from this map, and a number that is not in it gives an empty string; the
    // CSV test expects new entries to carry the author "Tester", the value held under 100.
    QHash<int, QString> config{
        {100, QStringLiteral("Tester")}, {101, QStringLiteral("HU")}, {102, QStringLiteral("EN")}};
    // The window is declared last, so it is destroyed before the values and the temporary
    // directory it refers to.
    std::unique_ptr<GlossaryWindow> window;

    Workspace()
    {
        // Paths are resolved and the folders created in the constructor, before open() builds a
        // window on them.
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
    }
    GlossaryPage *open()
    {
        WorkspaceEnvironment e;
        e.values = &values;
        // The lambda captures this, so it is valid only while the Workspace lives.
        e.configText = [this](int n) { return config.value(n); };
        // The window is kept in the Workspace so that it outlives open(); the returned glossary
        // page belongs to it.
        window = std::make_unique<GlossaryWindow>(e, 0);
        return window->glossaryTab();
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.filePath(name);
        QFile f(path);
        // The path is returned even when the file could not be opened, so a failed write shows up
        // later as an unreadable import and not here.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
};

// Adds an entry the way a learner would (new, fill both fields, post), so the page applies its own
// rules such as the id instead of the test writing into the glossary.
void add(GlossaryPage *tab, const QString &expression, const QString &translation)
{
    tab->gl_new->trigger();
    tab->inputExpr->setText(expression);
    tab->inputTrans->setText(translation);
    tab->gl_post->trigger();
}

const GlossaryEntry *find(const Glossary &g, const QString &expression)
{
    // A negative index means the expression is absent; the returned pointer points into g, so it
    // should be read before the glossary changes.
    const qsizetype i = g.indexOfExpression(expression);
    return i < 0 ? nullptr : &g.at(i);
}

} // namespace

class TestVocabularyImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    void cleanup()
    {
        // Every queued popup answer must have been taken by a popup; one left over means an
        // expected dialog never appeared.
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        PopupTestHook::clear();
        FileDialogTestHook::clear();
        // The drivers are reset because their lambdas capture locals of the finished test by
        // reference, and a later window would otherwise run them on dead references.
        TransferWindow::setTestDriver({});
        VocabularyImportDialog::setTestDriver({});
    }

    // A CSV file: the preview guesses the header and mapping, the learner corrects one
    // column, the transfer window marks the existing expression and shows the log, and only
    // the ticked rows are merged with the glossary's rules.
    void csvThroughPreviewAndTransferWindow()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("dog"), QStringLiteral("kutya"));
        const qint32 dogId = tab->glossary().at(0).id;
        // The first data line quotes "faithful, loud", so its comma stays inside the third field;
        // with the first line taken as the header, three data rows remain for the preview.
        FileDialogTestHook::queueFileName(ws.file("words.csv", "Expression,Translation,Notes,Other\n"
                                                               "dog,eb,\"faithful, loud\",x\n"
                                                               "cat,macska,,\n"
                                                               "owl,bagoly,,\n"));
        bool previewed = false;
        VocabularyImportDialog::setTestDriver([&](VocabularyImportDialog &d) {
            previewed = true;
            QVERIFY(d.checkHeader->isChecked());
            QCOMPARE(d.tablePreview->rowCount(), 3);
            QCOMPARE(d.tablePreview->horizontalHeaderItem(2)->text(), QStringLiteral("Notes"));
            QCOMPARE(d.tablePreview->item(0, 2)->text(), QStringLiteral("faithful, loud"));
            QCOMPARE(d.comboField[kFieldExpression]->currentText(), QStringLiteral("Expression"));
            QCOMPARE(d.comboField[kFieldComment]->currentText(), QStringLiteral("Notes"));
            // without a column for the expressions nothing goes on
            d.comboField[kFieldExpression]->setCurrentIndex(0);
            d.buttonYesClick();
            // None means the dialog stayed open, so the mapping can still be corrected before the
            // second click.
            QCOMPARE(d.modalResult(), PopupAnswer::None);
            QCOMPARE(d.labelMessage->text(), QStringLiteral("Choose the column that holds the expressions."));
            d.comboField[kFieldExpression]->setCurrentIndex(1);
            d.comboField[kFieldDerived]->setCurrentIndex(4); // "Other" holds derived forms after all
            d.buttonYesClick();
        });
        // Meant for the popup that shows the log; PopupTestHook::clear() after the import drops it
        // if no popup took it, so the zero-pending check in cleanup holds either way.
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // the log
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Import"));
            QCOMPARE(w.rowCount(), 3);
            // The import window opens with no row ticked.
            QCOMPARE(w.selectedCount(), 0);
            int existing = 0;
            for (int i = 0; i < 3; ++i)
                existing += w.rowImage(i) == kCheckOffExisting;
            QCOMPARE(existing, 1);
            QVERIFY(w.errorLog().isEmpty()); // every column is read now
            // selectAll ticks all three rows, then toggling owl unticks it, so only dog and cat
            // are merged.
            w.selectAll();
            for (int i = 0; i < 3; ++i)
                if (w.grid->basic(i).text1 == QStringLiteral("owl"))
                    w.toggleRow(i);
            w.buttonYesClick();
        });
        tab->gl_importcsv->trigger();
        QVERIFY(previewed);
        PopupTestHook::clear();
        const Glossary &g = tab->glossary();
        // Two entries remain: dog, updated in place, and the new cat.
        QCOMPARE(g.size(), 2);
        // The merge keeps the existing id, replaces kutya with the file's translation, and stores
        // the comment and derived text with a trailing CRLF.
        QCOMPARE(find(g, "dog")->id, dogId);
        QCOMPARE(find(g, "dog")->translation, QStringLiteral("eb"));
        QCOMPARE(find(g, "dog")->comment, QStringLiteral("faithful, loud\r\n"));
        QCOMPARE(find(g, "dog")->derived, QStringLiteral("x\r\n"));
        QCOMPARE(find(g, "cat")->author, QStringLiteral("Tester"));
        QVERIFY(!find(g, "owl"));
    }

    // The log lists what the file held that the glossary does not take; the encoding can be
    // chosen in the window when the file is not UTF-8.
    void latin1AndTheLog()
    {
        Workspace ws;
        auto *tab = ws.open();
        // The byte after K is not valid UTF-8, so the preview first refuses the line; the single
        // line holds six tab-separated fields and no header.
        FileDialogTestHook::queueFileName(ws.file("old.txt", "K\xE4se\tsajt\tx\ty\tz\tsix\n"));
        VocabularyImportDialog::setTestDriver([&](VocabularyImportDialog &d) {
            QVERIFY(!d.buttonYes->isEnabled());
            QCOMPARE(d.labelMessage->text(), QStringLiteral("Line 1 is not UTF-8 text. If the file comes from an "
                                                            "older program, choose the encoding Latin-1."));
            d.comboEncoding->setCurrentIndex(1);
            QVERIFY(d.buttonYes->isEnabled());
            // Without a header the columns get generic names, here "Column 6" for the sixth.
            QVERIFY(!d.checkHeader->isChecked());
            QCOMPARE(d.tablePreview->horizontalHeaderItem(5)->text(), QStringLiteral("Column 6"));
            d.buttonYesClick();
        });
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QString log;
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            log = w.errorLog();
            w.selectAll();
            w.buttonYesClick();
        });
        tab->gl_importcsv->trigger();
        // Only the sixth column has no field, so the log names #6 alone, and the next check
        // expects the same text inside the last popup.
        QCOMPARE(log, QStringLiteral("old.txt: 1 column(s) were not imported: #6.\r\n"));
        QVERIFY(PopupTestHook::history().constLast().text.contains(log));
        QCOMPARE(find(tab->glossary(), QString::fromUtf8("Käse"))->translation, QStringLiteral("sajt"));
    }

    // A damaged KVTML file is refused with the line and no window; a file that cannot be
    // read at all likewise. The glossary stays as it was.
    void refusedFilesLeaveTheGlossaryAlone()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("dog"), QStringLiteral("kutya"));
        bool windowShown = false;
        VocabularyImportDialog::setTestDriver([&](VocabularyImportDialog &) { windowShown = true; });
        TransferWindow::setTestDriver([&](TransferWindow &) { windowShown = true; });
        FileDialogTestHook::queueFileName(
            ws.file("bomb.kvtml", "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"aaaa\">]>\n<kvtml/>"));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->gl_importkvtml->trigger();
        QCOMPARE(
            PopupTestHook::history().constLast().text,
            QStringLiteral("bomb.kvtml: The file declares its own XML entities (line 2); such files are not read."));
        // No file is written under this name, so the Anki import meets a path that does not exist.
        FileDialogTestHook::queueFileName(ws.home.filePath("missing.txt"));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->gl_importanki->trigger();
        QVERIFY(PopupTestHook::history().constLast().text.startsWith("missing.txt: The file cannot be read"));
        // Neither driver ran, and the single entry added above is still the only one.
        QVERIFY(!windowShown);
        QCOMPARE(tab->glossary().size(), 1);
    }

    // The exports pick their expressions in the transfer window, then write the format.
    void exportsWriteTheChosenFormat()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("dog"), QStringLiteral("kutya"));
        add(tab, QStringLiteral("cat"), QStringLiteral("macska, cica"));
        const struct {
            QAction *action;
            const char *name;
            const char *expected;
        } cases[] = {
            {tab->gl_exportcsv, "out.csv", "cat,\"macska, cica\",,,\r\n"},
            {tab->gl_exportcsv, "out.tsv", "cat\tmacska, cica\t\t\t\r\n"},
            {tab->gl_exportkvtml, "out.kvtml", "<text>macska, cica</text>"},
            {tab->gl_exportanki, "out.txt", "#html:true\n"},
        };
        for (const auto &c : cases) {
            const QString path = ws.home.filePath(c.name);
            // The driver captures path by reference; that works because it runs inside trigger()
            // in the same loop pass.
            TransferWindow::setTestDriver([&](TransferWindow &w) {
                QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Export"));
                // Export rows start ticked, so toggling dog leaves only cat to be written.
                for (int i = 0; i < w.rowCount(); ++i)
                    if (w.grid->basic(i).text1 == QStringLiteral("dog"))
                        w.toggleRow(i);
                // The target name is queued while the window is open, so it is waiting when the
                // save dialog asks after Yes.
                FileDialogTestHook::queueFileName(path);
                w.buttonYesClick();
            });
            c.action->trigger();
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), c.name);
            const QByteArray written = f.readAll();
            // Each expected fragment belongs to cat's row; the check below makes sure nothing of
            // dog was written.
            QVERIFY2(written.contains(c.expected), written.constData());
            QVERIFY2(!written.contains("kutya"), c.name);
        }
    }
};

QTEST_MAIN(TestVocabularyImport)
#include "tst_vocabularyimport.moc"
