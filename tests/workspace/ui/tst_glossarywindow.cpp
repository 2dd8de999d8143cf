// The glossary workspace driven through its actions, with queued popup answers and file
// names: adding, the duplicate rule, editing, cancelling, deleting, searching, multi
// delete, export and re-import through the transfer folder, the samples and sharing.
#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossary.h"
#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "core/publicinfo.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/transfer.h"
#include "workspace/ui/dictionarypage.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/transferwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace verbo;

namespace {

// A throwaway profile for one test. The temporary home holds every file the window touches, and
// the numbered config texts stand in for the learner's settings: key 100 supplies the name that
// new and edited entries carry as author and modifier, and keys 101 and 102 hold the native and
// target language codes. The window is declared last, so it is destroyed before the values and
// config that its environment lambdas read.
struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    QHash<int, QString> config{
        {100, QStringLiteral("Tester")}, {101, QStringLiteral("HU")}, {102, QStringLiteral("EN")}};
    QList<QUrl> opened;
    std::unique_ptr<GlossaryWindow> window;

    // The named paths are resolved under the temporary home and their folders are created, so
    // names such as MyGlossary and TransferDir point inside a folder that is removed along with
    // the Workspace.
    Workspace()
    {
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
    }
    // A fresh environment is built on each call, so a test can copy it and add its own hooks, such
    // as showHelp or defaultStatusText. The lambdas capture this, so the Workspace must outlive
    // any window built from the environment.
    WorkspaceEnvironment env()
    {
        WorkspaceEnvironment e;
        e.values = &values;
        e.configText = [this](int n) { return config.value(n); };
        // URLs are recorded rather than opened. Returning true reports the opening as successful,
        // so the window goes on as if a desktop browser had taken the link.
        e.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        return e;
    }
    // Replaces any earlier window. The new window is not shown here, and start picks the tab it
    // opens on. It returns the Glossary tab because most tests drive only that page.
    GlossaryPage *open(int start = 0)
    {
        window = std::make_unique<GlossaryWindow>(env(), start);
        return window->glossaryTab();
    }
    QString path(const char *name) { return values.getValue(QString::fromLatin1(name)); }
    // The glossary as it is on disk once the background writes are done, as any other
    // reader of the file sees it.
    QStringList stored()
    {
        // The page saves in the background. Flushing first makes the read see every change made so
        // far; without it, the read could see an older file. The expressions come back in the
        // file's record order rather than the grid's order, for example House before house.
        BackgroundSaver::flushAll();
        Glossary g;
        g.loadGlossary(path(names::MyGlossary), nullptr);
        QStringList list;
        for (const GlossaryEntry &r : g.records())
            list << r.expression;
        return list;
    }
};

// Both fields are always set. An omitted translation clears whatever the previous record left in
// the field, so one add never inherits another's translation.
void type(GlossaryPage *tab, const QString &expression, const QString &translation = QString())
{
    tab->inputExpr->setText(expression);
    tab->inputTrans->setText(translation);
}

// A whole New, type, Post cycle. When Post is refused (a duplicate or an empty expression), the
// page stays in new mode and the refusal popup consumes one queued answer, so callers queue one
// first.
void add(GlossaryPage *tab, const QString &expression, const QString &translation = QString())
{
    tab->gl_new->trigger();
    type(tab, expression, translation);
    tab->gl_post->trigger();
}

// Reads the grid row by row, so the list reflects the open search filter and the grid's sort
// order, not the order of the glossary's records.
QStringList listed(GlossaryPage *tab)
{
    QStringList rows;
    for (int i = 0; i < tab->gridGloss->rowCount(); ++i)
        rows << tab->gridGloss->glossary(i).expression;
    return rows;
}

// indexOf gives -1 for an expression that is not listed. Whatever selectRow returns for that index
// is passed back, so the caller's QVERIFY reports a missing row.
bool selectExpression(GlossaryPage *tab, const QString &expression)
{
    return tab->gridGloss->selectRow(int(listed(tab).indexOf(expression)));
}

// The text of the most recent popup the hook recorded, or an empty string when none has been shown
// yet.
QString lastPopup()
{
    const auto history = PopupTestHook::history();
    return history.isEmpty() ? QString() : history.constLast().text;
}

} // namespace

class TestGlossaryWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode keeps standard locations away from the user's real folders. English is loaded
    // because many checks compare message texts literally.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
    }

    // Every queued answer must have been used: one left over means an expected popup never
    // appeared, and it would otherwise answer the next test's first popup. Hooks and the transfer
    // driver are reset so that nothing carries over between tests.
    void cleanup()
    {
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        PopupTestHook::clear();
        FileDialogTestHook::clear();
        TransferWindow::setTestDriver({});
    }

    void addingTrimsSavesAndRefusesDuplicates()
    {
        Workspace ws;
        auto *tab = ws.open();
        // With nothing in the glossary, the counter's three numbers are all zero.
        QCOMPARE(tab->counterText(), QStringLiteral("0 / 0 (0)"));
        // The spaces around both texts are dropped before saving, as the stored "House" and the
        // translation "ház" show.
        add(tab, QStringLiteral(" House "), QStringLiteral(" ház "));
        QCOMPARE(tab->mode(), int(kModeBrowse));
        QCOMPARE(ws.stored(), QStringList{QStringLiteral("House")});
        QCOMPARE(tab->glossary().at(0).translation, QStringLiteral("ház"));
        QCOMPARE(tab->glossary().at(0).author, QStringLiteral("Tester"));

        // the same expression again is refused and stays in new mode; nothing is written
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // The queued Yes answers the refusal message. Nothing is written, so the stored list still
        // holds only "House".
        add(tab, QStringLiteral("House"));
        QCOMPARE(lastPopup(), QStringLiteral("The expression already exists."));
        QCOMPARE(tab->mode(), int(kModeNew));
        // The refused expression field is tinted light red as well as reported.
        QCOMPARE(tab->inputExpr->palette().color(QPalette::Base), QColor(0xFF, 0xDD, 0xDD));
        // the rule is case-sensitive
        tab->inputExpr->setText(QStringLiteral("house"));
        tab->gl_post->trigger();
        QCOMPARE(tab->mode(), int(kModeBrowse));
        // "house" passes the duplicate check because the comparison is case-sensitive, and the
        // file keeps the add order.
        QCOMPARE(ws.stored(), (QStringList{QStringLiteral("House"), QStringLiteral("house")}));

        // an empty expression is refused with its own message
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // Three spaces trim to an empty expression, which is refused with a message of its own.
        add(tab, QStringLiteral("   "));
        QVERIFY(lastPopup().startsWith(QStringLiteral("Expression field is required.")));
        tab->gl_cancel->trigger();
        // After Cancel, the counter's bracketed total is 2, so neither refused attempt left a
        // record behind.
        QCOMPARE(tab->counterText().section(QLatin1Char('('), 1), QStringLiteral("2)"));
    }

    void editingKeepsItsOwnExpressionAndNormalisesLines()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("run"), QStringLiteral("fut"));
        // The edited entry stays at index 0, so the checks below can read it with at(0).
        QVERIFY(selectExpression(tab, QStringLiteral("run")));
        tab->gl_edit->trigger();
        QCOMPARE(tab->mode(), int(kModeEdit));
        QVERIFY(!tab->gl_new->isEnabled());
        QVERIFY(tab->lockImage->isVisibleTo(tab));
        tab->inputAlt->setPlainText(QStringLiteral("ran\n\n running "));
        tab->inputSentences->setPlainText(QStringLiteral("I RUN daily.\nShe ran."));
        // The duplicate check in edit mode skips the record being edited; otherwise "run" would
        // clash with itself.
        tab->gl_post->trigger(); // not a duplicate of itself
        QCOMPARE(tab->mode(), int(kModeBrowse));
        const GlossaryEntry saved = tab->glossary().at(0);
        // Derived forms are normalised line by line: blank lines dropped, each line trimmed and
        // each ended with CRLF, including the last. "ran\n\n running " becomes
        // "ran\r\nrunning\r\n".
        QCOMPARE(saved.derived, QStringLiteral("ran\r\nrunning\r\n"));
        QCOMPARE(saved.sentences, QStringLiteral("I RUN daily.\r\nShe ran.\r\n"));
        QCOMPARE(saved.modifier, QStringLiteral("Tester"));

        // the sentences show the expression and its derived forms, case-insensitively
        QTextCursor c(tab->inputSentences->document());
        // Positions 3 to 4 cover the "U" of "RUN", which sits inside a case-insensitive match of
        // the expression "run", so it is underlined and bold. Positions 0 to 1 cover the unrelated
        // "I", which stays plain.
        c.setPosition(3);
        c.setPosition(4, QTextCursor::KeepAnchor);
        QVERIFY(c.charFormat().fontUnderline());
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        c.setPosition(0);
        c.setPosition(1, QTextCursor::KeepAnchor);
        QVERIFY(!c.charFormat().fontUnderline());
    }

    void cancelLeavesTheGlossaryAlone()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("apple"), QStringLiteral("alma"));
        // lastId is the id counter stored in the glossary header, read before a second add is
        // started.
        const qint32 lastId = tab->glossary().header.lastId;

        tab->gl_new->trigger();
        type(tab, QStringLiteral("pear"));
        // While a new record is being typed it already has its own row in the grid, before it is
        // posted.
        QCOMPARE(tab->gridGloss->rowCount(), 2);
        tab->gl_cancel->trigger();
        QCOMPARE(listed(tab), QStringList{QStringLiteral("apple")});
        QCOMPARE(tab->glossary().size(), 1);
        // Cancelling drops the "pear" row, but the id it took is not handed out again: the counter
        // stays one above its value before New.
        QCOMPARE(tab->glossary().header.lastId, lastId + 1); // the abandoned id stays counted

        // After the cancel, "apple" is the current row again, so Edit opens it.
        tab->gl_edit->trigger();
        type(tab, QStringLiteral("apricot"), QStringLiteral("kajszi"));
        // The grid row shows the edited text as it is typed, before anything is posted.
        QCOMPARE(listed(tab), QStringList{QStringLiteral("apricot")}); // the row follows the typing
        tab->gl_cancel->trigger();
        QCOMPARE(listed(tab), QStringList{QStringLiteral("apple")});
        QCOMPARE(tab->inputTrans->text(), QStringLiteral("alma"));
        // The cancelled edit never reached the file either.
        QCOMPARE(ws.stored(), QStringList{QStringLiteral("apple")});
    }

    void deleteAsksAndOnlyYesDeletes()
    {
        Workspace ws;
        auto *tab = ws.open();
        for (const char *e : {"house", "Mouse", "cat"})
            add(tab, QString::fromLatin1(e));
        // the search lists the expressions that contain the text in any case
        tab->gl_search->trigger();
        // The search box opens with an animation; QTRY waits until it reaches its full width.
        QTRY_COMPARE(tab->inputSearch->width(), int(GlossaryPage::kSearchWidth));
        // " OU" matches "house" and "Mouse" only once its leading space is dropped and case is
        // ignored.
        tab->inputSearch->setText(QStringLiteral(" OU"));
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("house"), QStringLiteral("Mouse")}));
        // The counter reads as the current row, then the rows listed, then the glossary's total in
        // brackets: the first of two listed rows, out of three.
        QCOMPARE(tab->counterText(), QStringLiteral("1 / 2 (3)"));
        QCOMPARE(tab->gridGloss->sortColumn(), 1);

        QVERIFY(selectExpression(tab, QStringLiteral("Mouse")));
        // Cancel deletes nothing and unchecks the Delete action again, and bit 0 of the row's
        // flags stays clear.
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        tab->gl_del->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected expression?"));
        QCOMPARE(tab->glossary().size(), 3);
        QVERIFY(!tab->gl_del->isChecked());
        QCOMPARE(tab->gridGloss->glossary(1).flags & 1, 0);

        // the Delete key in the list asks the same question
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // The grid's Delete shortcut is found among its children. Emitting activated directly
        // avoids depending on keyboard focus, which a real key press would need.
        QShortcut *deleteKey = nullptr;
        for (QShortcut *s : tab->gridGloss->findChildren<QShortcut *>())
            if (s->key() == QKeySequence(QKeySequence::Delete))
                deleteKey = s;
        QVERIFY(deleteKey);
        // This context limits the key to when focus is inside the grid, so Delete typed in an edit
        // field does not delete rows.
        QCOMPARE(deleteKey->context(), Qt::WidgetWithChildrenShortcut);
        Q_EMIT deleteKey->activated();
        QCOMPARE(PopupTestHook::pendingAnswers(), 0);
        QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected expression?"));
        QCOMPARE(listed(tab), QStringList{QStringLiteral("house")});
        // The file keeps array order ("house" before "cat"), while the grid listed the rows
        // sorted.
        QCOMPARE(ws.stored(), (QStringList{QStringLiteral("house"), QStringLiteral("cat")}));

        // closing the search (Escape in the box) lists everything again
        QTest::keyClick(tab->inputSearch, Qt::Key_Escape);
        QVERIFY(!tab->gl_search->isChecked());
        QTRY_VERIFY(!tab->searchBoxShown());
        QVERIFY(tab->inputSearch->text().isEmpty());
        // Closing the search lists every row again, sorted case-insensitively: "cat" before
        // "house".
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("cat"), QStringLiteral("house")}));
        tab->gl_search->trigger();
        QTRY_VERIFY(tab->searchBoxShown());
        tab->inputSearch->setText(QStringLiteral("a"));
        QCOMPARE(listed(tab), QStringList{QStringLiteral("cat")});
        // A record added while a filter is open joins the filtered list in sorted place: "Bat"
        // comes before "cat", as case is ignored.
        add(tab, QStringLiteral("Bat"));
        tab->inputSearch->setText(QStringLiteral("at"));
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("Bat"), QStringLiteral("cat")}));
    }

    void multiDeleteRemovesTheChosenRows()
    {
        Workspace ws;
        auto *tab = ws.open();
        for (const char *e : {"a", "b", "c", "d", "e", "f", "g"})
            add(tab, QString::fromLatin1(e));
        int asked = 0;
        // The driver stands in for the learner while the transfer window is up. Ticking all seven
        // rows and then unticking "a" (Space on row 0) and "g" (row 6) leaves 5 of 7 ticked.
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Multi delete"));
            QCOMPARE(w.selectedCount(), 0);
            w.selectAll();
            w.grid->selectRow(0);
            QTest::keyClick(w.grid, Qt::Key_Space); // "a" stays
            w.toggleRow(6); // "g" stays
            QCOMPARE(w.statusText(), QStringLiteral("selected item(s): 5/7"));
            // The first confirmation is answered with Cancel, which must leave the window open
            // with no result before the second click confirms.
            PopupTestHook::queueAnswer(PopupAnswer::Cancel); // the first answer keeps the window open
            w.buttonYesClick();
            ++asked;
            QCOMPARE(w.modalResult(), PopupAnswer::None);
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            w.buttonYesClick();
        });
        tab->general_massdelete->trigger();
        // The driver ran exactly once, so the window was shown a single time.
        QCOMPARE(asked, 1);
        QCOMPARE(lastPopup(), QStringLiteral("Are you sure you want to delete the selected 5 expression(s)?"));
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("a"), QStringLiteral("g")}));
        // After the deletion, two records remain in all and both are listed, with the first one
        // current.
        QCOMPARE(tab->counterText(), QStringLiteral("1 / 2 (2)"));
        QCOMPARE(ws.stored(), (QStringList{QStringLiteral("a"), QStringLiteral("g")}));
    }

    // While the search box is open the list keeps its filter after a multi delete (and an
    // import): the box and the list always agree; the counter's total shows the whole glossary.
    // With no row left to delete the button's face is greyed and unchecked, while its
    // arrow still offers Multi Delete over the whole glossary.
    void deletingTheLastRowOfASearchGreysTheDeleteButton()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("house"));
        add(tab, QStringLiteral("cat"));
        tab->gl_search->trigger();
        QTRY_VERIFY(tab->searchBoxShown());
        tab->inputSearch->setText(QStringLiteral("ou"));
        QVERIFY(selectExpression(tab, QStringLiteral("house")));
        // The tool button that shows the Delete action's face next to a menu arrow; its icon is
        // compared against the action's own pixmaps.
        auto *button = tab->findChild<QToolButton *>(QStringLiteral("buttonDelete"));
        QVERIFY(button);
        const QImage normal = tab->gl_del->icon().pixmap(QSize(24, 24)).toImage();
        QCOMPARE(button->icon().pixmap(QSize(24, 24)).toImage(), normal);

        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // The click at x = 8 lands on the button's face rather than on its menu arrow, so it
        // triggers the plain delete.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QCOMPARE(listed(tab), QStringList());
        QVERIFY(!tab->gl_del->isEnabled());
        QVERIFY(!button->isChecked());
        QVERIFY(button->isEnabled()); // for Multi Delete
        QCOMPARE(button->icon().pixmap(QSize(24, 24)).toImage(),
                 tab->gl_del->icon().pixmap(QSize(24, 24), QIcon::Disabled).toImage());
        // With the Delete action disabled, a click on the face asks nothing (no answer is queued)
        // and leaves "cat", which the filter hides, in the glossary.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); // nothing to ask
        QCOMPARE(tab->glossary().size(), 1);
    }

    // Closing the window while an expression is being added asks first: Cancel keeps the
    // window and the typing, Yes saves (a refused save keeps the window open).
    void closingWhileEditingAsksBeforeTheRecordIsLost()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("cat"));
        tab->gl_new->trigger();
        type(tab, QStringLiteral("cat"));
        PopupTestHook::queueAnswer(PopupAnswer::Cancel);
        // Cancel refuses the close, so close returns false and the typed record survives.
        QVERIFY(!ws.window->close());
        QCOMPARE(lastPopup(), localText(QStringLiteral("[Glossary Messages]msgSaveBeforeClose")));
        QVERIFY(tab->gl_post->isEnabled()); // still adding, nothing thrown away
        QCOMPARE(tab->inputExpr->text(), QStringLiteral("cat"));

        // The first Yes answers the save question; the save is refused as a duplicate of "cat",
        // and the second Yes answers that error, after which the window stays open.
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // save: a duplicate is refused
        PopupTestHook::queueAnswer(PopupAnswer::Yes); // its error message
        QVERIFY(!ws.window->close());
        QCOMPARE(lastPopup(), localText(QStringLiteral("[Glossary Messages]msgExistingExpression")));
        QVERIFY(tab->gl_post->isEnabled());

        type(tab, QStringLiteral("dog"));
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // With a new expression the save goes through and the window closes, which also writes the
        // file.
        QVERIFY(ws.window->close());
        QCOMPARE(ws.stored(), (QStringList{QStringLiteral("cat"), QStringLiteral("dog")}));
    }

    // Every tab is offered, the Online dictionary tab among them; opening on it does not
    // start the browser before the window is shown.
    void everyTabIsOffered()
    {
        Workspace ws;
        ws.open(GlossaryWindow::TabDictionary);
        QTabWidget *tabs = ws.window->ZefTab;
        QCOMPARE(tabs->currentIndex(), int(GlossaryWindow::TabDictionary));
        // The last tab is Notes, so its index plus one is the tab count.
        QCOMPARE(tabs->count(), int(GlossaryWindow::TabNotes) + 1);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QVERIFY(GlossaryWindow::validTab(tab));
            QVERIFY(tabs->isTabVisible(tab));
        }
        // Index 5 is one past the last tab and is rejected.
        QVERIFY(!GlossaryWindow::validTab(5));
        // The window was never shown, so no browser widget has been created for the dictionary
        // tab.
        QCOMPARE(ws.window->dictionaryTab()->browserDictExplorer, nullptr);
    }

    void multiDeleteKeepsTheOpenSearch()
    {
        Workspace ws;
        auto *tab = ws.open();
        for (const char *e : {"cat", "hat", "dog", "bat", "cow"})
            add(tab, QString::fromLatin1(e));
        tab->gl_search->trigger();
        QTRY_VERIFY(tab->searchBoxShown());
        tab->inputSearch->setText(QStringLiteral("at"));
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("bat"), QStringLiteral("cat"), QStringLiteral("hat")}));
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            // The transfer window lists the whole glossary sorted, not just the filtered rows, and
            // starts with nothing ticked. Sorted, the rows are bat, cat, cow, dog and hat, so
            // indexes 3 and 4 are "dog" and "hat".
            w.toggleRow(3); // dog
            w.toggleRow(4); // hat
            PopupTestHook::queueAnswer(PopupAnswer::Yes);
            w.buttonYesClick();
        });
        tab->general_massdelete->trigger();
        QCOMPARE(tab->inputSearch->text(), QStringLiteral("at"));
        QCOMPARE(listed(tab), (QStringList{QStringLiteral("bat"), QStringLiteral("cat")}));
        // Deleting "hat" leaves two of the filtered rows, while the total of 3 counts "cow" as
        // well.
        QCOMPARE(tab->counterText(), QStringLiteral("1 / 2 (3)"));
    }

    // The list's order follows adds, edits and deletes (made here and through the document
    // by another window) without being built again, and it is the order a fresh build gives:
    // the collation ignores case, equal expressions keep their array order.
    void theListOrderFollowsChangesAsAFreshBuildWouldGiveIt()
    {
        Workspace ws;
        auto *tab = ws.open();
        for (const char *e : {"pear", "Apple", "cherry", "apple pie", "banana"})
            add(tab, QString::fromLatin1(e));
        tab->gl_search->trigger();
        QTRY_VERIFY(tab->searchBoxShown());
        tab->inputSearch->setText(QStringLiteral("a"));
        // added and changed here, and added, changed and removed elsewhere
        add(tab, QStringLiteral("avocado"));
        QVERIFY(selectExpression(tab, QStringLiteral("pear")));
        tab->gl_edit->trigger();
        type(tab, QStringLiteral("Zucchini ala"));
        tab->gl_post->trigger();
        GlossaryDocument &doc = tab->document();
        // Ids follow the add order starting at 1, so id 2 is "Apple" and id 5 is "banana". Changes
        // made through the document, as another window would make them, must reach this grid.
        doc.setMark(doc.glossary().indexOfId(2), true, kMarkedRowColor); // Apple
        QCOMPARE(doc.removeMarked(), 1);
        // "apple" and "Apple" compare equal when case is ignored; being added in that order, they
        // must be listed in that order.
        for (const char *e : {"apple", "Apple", "azure", "Banana", "aa"}) {
            GlossaryEntry other;
            other.id = doc.glossary().highestId() + 1;
            other.expression = QString::fromLatin1(e);
            doc.addEntry(other);
        }
        GlossaryEntry cherry = doc.glossary().findById(3);
        cherry.expression = QStringLiteral("Almond");
        QVERIFY(doc.replaceEntry(cherry));
        doc.setMark(doc.glossary().indexOfId(5), true, kMarkedRowColor); // banana
        QCOMPARE(doc.removeMarked(), 1);
        GlossaryEntry later;
        later.id = doc.glossary().highestId() + 1;
        later.expression = QStringLiteral("apricot");
        doc.addEntry(later);

        tab->inputSearch->setText(QStringLiteral("al"));
        const QStringList kept = listed(tab);
        // "Zucchini ala" is the edited "pear", kept under the "al" filter; "aa" does not contain
        // "al".
        QCOMPARE(kept, (QStringList{"Almond", "Zucchini ala"}));
        tab->inputSearch->setText(QString());
        const QStringList keptAll = listed(tab);
        QCOMPARE(keptAll, (QStringList{"aa", "Almond", "apple", "Apple", "apple pie", "apricot", "avocado", "azure",
                                       "Banana", "Zucchini ala"}));
        // the same from scratch (a change of everything builds the order again)
        doc.commitBulkChange();
        QCOMPARE(listed(tab), keptAll);
    }

    void exportThenImportThroughTheTransferFolder()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("dog"), QStringLiteral("kutya"));
        add(tab, QStringLiteral("cat"), QStringLiteral("macska"));
        // The name has no extension; the export adds ".vrx".
        const QString file = QDir(ws.path(names::TransferDir)).filePath(QStringLiteral("from_friend"));

        // cancelling the save dialog keeps the window open and writes nothing
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            QCOMPARE(w.selectedCount(), 2);
            // An empty name acts as a cancelled save dialog: nothing is written and the transfer
            // window stays open.
            FileDialogTestHook::queueFileName(QString());
            w.buttonYesClick();
            QCOMPARE(w.modalResult(), PopupAnswer::None);
            // Sorted, row 0 is "cat", so only "dog" goes into the file.
            w.toggleRow(0); // "cat" is not exported
            FileDialogTestHook::queueFileName(file);
            w.buttonYesClick();
        });
        tab->gl_export->trigger();
        QVERIFY(QFile::exists(file + QStringLiteral(".vrx")));

        // opened from the dialog, the file's items arrive unticked and the file stays
        FileDialogTestHook::queueFileName(file + QStringLiteral(".vrx"));
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Import"));
            QCOMPARE(w.rowCount(), 1);
            QCOMPARE(w.selectedCount(), 0);
            w.buttonCancelClick();
        });
        tab->gl_importfile->trigger();
        QVERIFY(QFile::exists(file + QStringLiteral(".vrx")));

        // the learner changes the dog meanwhile; the import takes the file's texts back
        QVERIFY(selectExpression(tab, QStringLiteral("dog")));
        tab->gl_edit->trigger();
        tab->inputTrans->setText(QStringLiteral("eb"));
        tab->gl_post->trigger();
        const qint32 dogId = tab->glossary().at(0).id;

        // The transfer-folder import marks a row that matches an existing expression with the
        // "existing" form of the check image, both unticked and ticked.
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            QCOMPARE(w.caption(), QStringLiteral("Verbosaurian - Transfer"));
            QCOMPARE(w.rowCount(), 1);
            QCOMPARE(w.rowImage(0), int(kCheckOffExisting));
            w.selectAll();
            QCOMPARE(w.rowImage(0), int(kCheckOnExisting));
            w.buttonYesClick();
        });
        tab->gl_import->trigger();
        // The file's translation replaces the learner's edit, while the record keeps its id and no
        // record is added.
        QCOMPARE(tab->glossary().at(0).translation, QStringLiteral("kutya"));
        QCOMPARE(tab->glossary().at(0).id, dogId);
        QCOMPARE(tab->glossary().size(), 2);
        // The imported file is removed from the transfer folder.
        QVERIFY(!transferFilesWaiting(ws.path(names::TransferDir), QStringLiteral("vrx")));

        // an empty transfer folder says so and shows no window
        bool shown = false;
        TransferWindow::setTestDriver([&](TransferWindow &) { shown = true; });
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->gl_import->trigger();
        QVERIFY(!shown);
        QCOMPARE(lastPopup(), QStringLiteral("The transfer folder is empty!"));
    }

    // "al<zero-width space>pha" cannot pass for "alpha" where the learner picks what to take.
    void hiddenCharactersShowInTheTransferRows()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("alpha"));
        // A hand-written transfer file: the first expression holds an entity for an invisible
        // character, and the second begins with raw UTF-8 bytes for another.
        QFile f(QDir(ws.path(names::TransferDir)).filePath(QStringLiteral("friend.vrx")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<verbosaurian_glossary version=\"1.0\" "
                "langpair=\"EN|HU\" timestamp=\"20260101120000\" author=\"X\">"
                "<item><expression>al&#x200B;pha</expression></item>"
                "<item><expression>\xE2\x80\xAE"
                "ahpla</expression></item></verbosaurian_glossary>");
        f.close();
        QStringList shown;
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            for (int i = 0; i < w.rowCount(); ++i) {
                shown << w.grid->basic(i).text1;
                // Neither row counts as the existing "alpha", since the hidden characters make the
                // texts differ.
                QCOMPARE(w.rowImage(i), int(kCheckOff)); // neither is taken for the existing "alpha"
            }
            w.buttonCancelClick();
        });
        tab->gl_import->trigger();
        // The rows' order is not what is tested, so the texts are sorted before comparing.
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("[U+202E]ahpla"), QStringLiteral("al[U+200B]pha")}));
    }

    void transferFolderLogsForeignFilesAndImportFileReportsErrors()
    {
        Workspace ws;
        auto *tab = ws.open();
        const QDir transfer(ws.path(names::TransferDir));
        QFile broken(transfer.filePath(QStringLiteral("broken.vrx")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Truncated XML that cannot be parsed.
        broken.write("<verbosaurian_glossary");
        broken.close();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->gl_import->trigger();
        QVERIFY(lastPopup().contains(QStringLiteral("broken.vrx: Corrupted Verbosaurian XML file!")));
        // The error comes as a read-only text window whose text names the file and the fault.
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::ReadOnlyText);
        QVERIFY(!QFile::exists(broken.fileName())); // read once, then removed

        // a file of another language pair, opened from the dialog
        const QString foreign = transfer.filePath(QStringLiteral("foreign.vrx"));
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The language pair is the reverse of the workspace's EN|HU, built from config keys 101
        // and 102.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<verbosaurian_glossary version=\"1.0\" langpair=\"HU|EN\" "
                "timestamp=\"20260101120000\" "
                "author=\"X\"><item><expression>a</expression></item></verbosaurian_glossary>");
        f.close();
        FileDialogTestHook::queueFileName(foreign);
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->gl_importfile->trigger();
        QCOMPARE(lastPopup(), QStringLiteral("Inappropriate language pair!"));
        // The refused file adds nothing to the glossary.
        QVERIFY(tab->glossary().isEmpty());
    }

    void sampleOfferComesOnceAndImportsEverything()
    {
        Workspace ws;
        auto *tab = ws.open();
        // The first opening with an empty glossary raises the sample offer.
        QVERIFY(tab->sampleOfferRaised());
        QCOMPARE(readPublicInfo(ws.path(names::MyPublicInfo), 7), QStringLiteral("f"));
        int rows = 0;
        TransferWindow::setTestDriver([&](TransferWindow &w) {
            rows = w.rowCount();
            // Unlike an import, every row of the sample arrives ticked.
            QCOMPARE(w.selectedCount(), rows); // the sample arrives selected
            w.buttonYesClick();
        });
        QCOMPARE(tab->gl_importsample->text().trimmed(), QStringLiteral("Import Sample Glossary (with translations)"));
        tab->gl_importsample->trigger();
        // The exact size of the sample is not fixed here, only a lower bound, and the same number
        // of records must reach both the glossary and the file.
        QVERIFY(rows >= 150);
        QCOMPARE(int(tab->glossary().size()), rows);
        QCOMPARE(int(ws.stored().size()), rows);
        // English expressions with Hungarian translations, not English explanations.
        QString house;
        for (const GlossaryEntry &r : tab->glossary().records())
            if (r.expression == QLatin1String("house"))
                house = r.translation;
        QCOMPARE(house, QStringLiteral("ház"));

        // the next opening has a glossary and the entry is set: no offer
        ws.window.reset();
        QVERIFY(!ws.open()->sampleOfferRaised());
    }

    // The sample offered, and its kind, follow the learner's two languages.
    void sampleMenuNamesTheKindOffered_data()
    {
        // Each row gives the native and target codes, whether a sample is offered for that pair,
        // and the menu text expected when it is.
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("text");
        const QString translated = QStringLiteral("Import Sample Glossary (with translations)");
        const QString explained =
            QStringLiteral("Import Sample Glossary (explanations in the language you learn, no translations)");
        QTest::newRow("Hungarian learns Italian") << "HU"
                                                  << "IT" << true << translated;
        QTest::newRow("Spanish learns German") << "ES"
                                               << "DE" << true << translated;
        QTest::newRow("Japanese learns English") << "JA"
                                                 << "EN" << true << explained;
        QTest::newRow("Russian learns French") << "RU"
                                               << "FR" << false << QString();
    }
    void sampleMenuNamesTheKindOffered()
    {
        QFETCH(QString, native);
        QFETCH(QString, target);
        QFETCH(bool, offered);
        QFETCH(QString, text);
        // The offer may come while the window is up: it is turned down here.
        TransferWindow::setTestDriver([](TransferWindow &w) { w.buttonCancelClick(); });
        Workspace ws;
        ws.config[101] = native;
        ws.config[102] = target;
        auto *tab = ws.open();
        QCOMPARE(tab->gl_importsample->isVisible(), offered);
        QCOMPARE(tab->sampleOfferRaised(), offered);
        if (offered)
            QCOMPARE(tab->gl_importsample->text().trimmed(), text);
    }

    void sampleMenuSpeaksTheInterfaceLanguage()
    {
        TransferWindow::setTestDriver([](TransferWindow &w) { w.buttonCancelClick(); });
        Workspace ws;
        QVERIFY(loadLanguage(QStringLiteral("ES")));
        auto *tab = ws.open();
        const QString spanish = tab->gl_importsample->text().trimmed();
        QVERIFY(loadLanguage(QStringLiteral("HU")));
        tab->retranslateUi();
        const QString hungarian = tab->gl_importsample->text().trimmed();
        // English is restored before the comparisons, so a failing check does not leave later
        // tests reading Hungarian messages.
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QCOMPARE(spanish, QStringLiteral("Importar glosario de ejemplo (con traducciones)"));
        QCOMPARE(hungarian, QStringLiteral("Mintaszójegyzék importálása (fordításokkal)"));
    }

    void shareOnTwitterEncodesTheMessage()
    {
        Workspace ws;
        auto *tab = ws.open();
        // Sharing is disabled while the glossary is empty.
        QVERIFY(!tab->gl_twitter->isEnabled());
        add(tab, QStringLiteral("a&b house"), QStringLiteral("ház + kert"));
        QVERIFY(tab->gl_twitter->isEnabled());
        tab->gl_twitter->trigger();
        QCOMPARE(ws.opened.size(), 1);
        const QByteArray url = ws.opened.constFirst().toEncoded();
        // The message is "@Verbosaurian (EN) expression = (HU) translation " and is
        // percent-encoded, so "&" becomes %26, "+" becomes %2B and "á" becomes %C3%A1; none of
        // them can break the status parameter.
        QVERIFY2(url.startsWith("https://twitter.com/home/?status=%40Verbosaurian%20%28EN%29%20a%26b%20house%20%3D%20"
                                "%28HU%29%20h%C3%A1z%20%2B%20kert%20"),
                 url.constData());
    }

    void changeCaseCyclesThroughTheForms()
    {
        Workspace ws;
        auto *tab = ws.open();
        tab->gl_new->trigger();
        tab->inputExpr->setText(QStringLiteral(" new york "));
        auto *button = tab->findChild<QToolButton *>(QStringLiteral("charCapExpr"));
        QVERIFY(button);
        QStringList seen;
        // Each click moves to the next form: the trimmed text in upper case, then title case, then
        // lower case.
        for (int i = 0; i < 3; ++i) {
            button->click();
            seen << tab->inputExpr->text();
        }
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("NEW YORK"), QStringLiteral("New York"), QStringLiteral("new york")}));
        tab->gl_cancel->trigger();
    }

    void startValuesAndHelp()
    {
        Workspace ws;
        QString anchor;
        ws.window = std::make_unique<GlossaryWindow>(
            [&] {
                auto e = ws.env();
                e.showHelp = [&](const QString &a) { anchor = a; };
                return e;
            }(),
            GlossaryWindow::kStartNewExpression);
        // This start value opens the glossary in new mode.
        QCOMPARE(ws.window->glossaryTab()->mode(), int(kModeNew));
        QCOMPARE(ws.window->ZefTab->count(), 5);
        // The help anchor follows the current tab: "glossary" here and "notes" after moving to tab
        // 4.
        Q_EMIT ws.window->commandClick();
        QCOMPARE(anchor, QStringLiteral("glossary"));
        // The new record is cancelled before switching to the Notes tab.
        ws.window->glossaryTab()->gl_cancel->trigger();
        ws.window->selectPage(4);
        Q_EMIT ws.window->commandClick();
        QCOMPARE(anchor, QStringLiteral("notes"));
    }

    // A tab change puts the window's default status line back, whatever was shown before.
    void tabChangeRestoresTheDefaultStatus()
    {
        Workspace ws;
        ws.window = std::make_unique<GlossaryWindow>(
            [&] {
                auto e = ws.env();
                e.defaultStatusText = [] { return QStringLiteral("Verbosaurian 9.8.7.6"); };
                return e;
            }(),
            0);
        // The status line is set to some other text before each tab change, so each check shows
        // that the change put the default text back.
        ws.window->setStatusText(QStringLiteral("Downloading voices..."));
        ws.window->selectPage(GlossaryWindow::TabNotes);
        QCOMPARE(ws.window->statusText(), QStringLiteral("Verbosaurian 9.8.7.6"));
        ws.window->setStatusText(QStringLiteral("house"));
        ws.window->selectPage(0);
        QCOMPARE(ws.window->statusText(), QStringLiteral("Verbosaurian 9.8.7.6"));
    }

    // The fields of the Detailed View are hidden while it is shut, so none of them (such as
    // the flags) shows under its title bar; they come back when it opens, also by sliding.
    void shutDetailViewHidesItsFields()
    {
        Workspace ws;
        auto *tab = ws.open();
        auto *body = tab->findChild<QWidget *>(QStringLiteral("detailBody"));
        QVERIFY(body);
        // With animation off, shutting the panel hides its fields at once.
        tab->setPanel(false, false);
        QVERIFY(body->isHidden());
        tab->setPanel(true, true);
        QVERIFY(!body->isHidden());
        // The opening slide is waited out before the panel is shut again.
        QTRY_VERIFY(!tab->AniTimer.isActive());
        tab->setPanel(false, true);
        // When the panel shuts with animation, the fields stay visible until the timer stops and
        // are hidden only then.
        QVERIFY(!body->isHidden()); // still sliding shut
        QTRY_VERIFY(!tab->AniTimer.isActive());
        QVERIFY(body->isHidden());
    }

    void aFailedSaveKeepsTheGlossaryAndSaysSo()
    {
        Workspace ws;
        auto *tab = ws.open();
        add(tab, QStringLiteral("kept"));
        // True means every pending background write succeeded.
        QVERIFY(tab->flushSaves());
        // the glossary file's place is taken by a folder: it cannot be written
        QVERIFY(QFile::remove(ws.path(names::MyGlossary)));
        // A folder in the file's place makes the next write fail.
        QVERIFY(QDir().mkpath(ws.path(names::MyGlossary)));
        add(tab, QStringLiteral("also kept"));
        QCOMPARE(tab->mode(), int(kModeBrowse)); // the learner goes on at once
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // The failure surfaces at the flush, not at the add: it returns false and shows an error,
        // while both records stay in memory and in the grid.
        QVERIFY(!tab->flushSaves()); // the writer's failure reaches the learner
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::Error);
        QVERIFY(lastPopup().startsWith(QStringLiteral("Error occurred.\n\n")));
        QCOMPARE(tab->glossary().size(), 2);
        QCOMPARE(listed(tab).size(), 2);

        // once the file can be written again, the next change writes everything kept
        QVERIFY(QDir(ws.path(names::MyGlossary)).removeRecursively());
        add(tab, QStringLiteral("third"));
        // Once the folder is gone, the next save writes all three kept records, including the one
        // whose write failed.
        QCOMPARE(ws.stored(),
                 (QStringList{QStringLiteral("kept"), QStringLiteral("also kept"), QStringLiteral("third")}));

        // a failure still on its way when the window closes is told before it goes
        QVERIFY(QFile::remove(ws.path(names::MyGlossary)));
        QVERIFY(QDir().mkpath(ws.path(names::MyGlossary)));
        ws.window->show();
        add(tab, QStringLiteral("fourth"));
        const qsizetype before = PopupTestHook::history().size();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        // The write still pending at close fails, and that failure produces exactly one more popup
        // before the window closes.
        QVERIFY(ws.window->close());
        QCOMPARE(PopupTestHook::history().size(), before + 1);
        QVERIFY(lastPopup().startsWith(QStringLiteral("Error occurred.")));
    }

    void transferFlagsFollowTheFolder()
    {
        Workspace ws;
        ws.open();
        ws.window->refreshTransferFlags();
        // No file waits in the transfer folder yet, so flag 0 is clear after the refresh.
        QVERIFY(!ws.window->transferFlag(0));
        QFile f(QDir(ws.path(names::TransferDir)).filePath(QStringLiteral("waiting.vrx")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ws.window->refreshTransferFlags();
        // A .vrx file in the transfer folder sets flag 0 on the next refresh, while flag 2 stays
        // clear.
        QVERIFY(ws.window->transferFlag(0));
        QVERIFY(!ws.window->transferFlag(2));
    }
};

// Creates the application object the widgets need, then runs every test slot in order.
QTEST_MAIN(TestGlossaryWindow)
#include "tst_glossarywindow.moc"
