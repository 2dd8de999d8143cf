// One glossary in memory for the whole program: the glossary window and the flashcards
// open side by side show each other's changes at once, without reading the file, and a
// write the disk refuses is told by the window that made the change.
#include "core/datafile.h"
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "learning/flashcarddeck.h"
#include "learning/ui/flashcardwindow.h"
#include "support/applicationfixture.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace verbo;

class TestSharedGlossary : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;

    QString glossaryPath() const { return m_app->values().getValue(QLatin1String(names::MyGlossary)); }

    void writeGlossary(const QStringList &expressions)
    {
        NamedValues values;
        resolvePaths(values);
        ensureFolders(values);
        FileHeader header = newHeader(kKindGlossary);
        std::vector<GlossaryEntry> records;
        qint32 id = 0;
        for (const QString &e : expressions) {
            GlossaryEntry r;
            r.id = ++id;
            r.expression = e;
            r.translation = e + QStringLiteral("-t");
            r.created = r.modified = 46000;
            records.push_back(r);
        }
        QVERIFY(saveGlossaryFile(values.getValue(QLatin1String(names::MyGlossary)), header, records));
    }

    GlossaryWindow *openGlossary()
    {
        m_app->windows().open(ToolWindowKind::Glossary, 0);
        return qobject_cast<GlossaryWindow *>(m_app->windows().window(ToolWindowKind::Glossary));
    }

    FlashcardWindow *openFlashcards()
    {
        m_app->windows().open(ToolWindowKind::Flashcards, 0);
        return qobject_cast<FlashcardWindow *>(m_app->windows().window(ToolWindowKind::Flashcards));
    }

    static QStringList cardExpressions(const FlashcardWindow &w)
    {
        QStringList texts;
        for (const GlossaryEntry &card : w.deck().cards())
            texts << card.expression;
        texts.sort();
        return texts;
    }

    static int rowOf(GridView *grid, const QString &expression)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->glossary(row).expression == expression)
                return row;
        return -1;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_app.stop();
        QDir(appDataFolder()).removeRecursively();
    }

    void changesShowInTheOtherWindowWithoutReading()
    {
        writeGlossary({"cat", "dog", "house"});
        m_app.start();
        m_app.setGeneralOptions();
        GlossaryWindow *glossaryWindow = openGlossary();
        QVERIFY(glossaryWindow);
        FlashcardWindow *cards = openFlashcards();
        QVERIFY(cards);
        QTRY_VERIFY(cards->isVisible());
        QCOMPARE(cardExpressions(*cards), QStringList({"cat", "dog", "house"}));
        // From here on the file is gone: nothing may read it again.
        QVERIFY(m_app->glossaryDocument().flush());
        QVERIFY(QFile::remove(glossaryPath()));

        // An edit in the glossary window shows on the cards.
        GlossaryPage *page = glossaryWindow->glossaryTab();
        page->gridGloss->selectRow(rowOf(page->gridGloss, "dog"));
        page->gl_edit->trigger();
        page->inputExpr->setText("doggy");
        page->gl_post->trigger();
        QCOMPARE(cardExpressions(*cards), QStringList({"cat", "doggy", "house"}));

        // An edit made through the document by another window shows in the glossary's list.
        GlossaryEntry cat = m_app->glossaryDocument().glossary().findById(1);
        cat.translation = QStringLiteral("macska");
        m_app->glossaryDocument().replaceEntry(cat);
        QCOMPARE(page->gridGloss->glossary(rowOf(page->gridGloss, "cat")).translation, QStringLiteral("macska"));

        // Deleting in the glossary window takes the card away.
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        page->gridGloss->selectRow(rowOf(page->gridGloss, "house"));
        page->gl_del->trigger();
        QCOMPARE(cardExpressions(*cards), QStringList({"cat", "doggy"}));
        QCOMPARE(rowOf(page->gridGloss, "house"), -1);

        // An import (a change of many records at once) reaches both.
        GlossaryDocument &doc = m_app->glossaryDocument();
        GlossaryEntry added;
        added.id = 10;
        added.expression = QStringLiteral("bird");
        added.translation = QStringLiteral("madár");
        doc.edit().appendRecord(added);
        doc.commitBulkChange();
        QCOMPARE(cardExpressions(*cards), QStringList({"bird", "cat", "doggy"}));
        QVERIFY(rowOf(page->gridGloss, "bird") >= 0);
        QCOMPARE(page->counterText().section('(', 1), QStringLiteral("3)"));

        // All of it reaches the disk.
        QVERIFY(doc.flush());
        FileHeader header;
        std::vector<GlossaryEntry> stored;
        QVERIFY(loadGlossaryFile(glossaryPath(), header, stored));
        QStringList storedTexts;
        for (const GlossaryEntry &r : stored)
            storedTexts << r.expression;
        storedTexts.sort();
        QCOMPARE(storedTexts, QStringList({"bird", "cat", "doggy"}));
    }

    void aRefusedWriteIsToldByTheWindowThatMadeTheChange()
    {
        writeGlossary({"cat"});
        m_app.start();
        m_app.setGeneralOptions();
        GlossaryWindow *glossaryWindow = openGlossary();
        QVERIFY(glossaryWindow);
        GlossaryPage *page = glossaryWindow->glossaryTab();
        QVERIFY(m_app->glossaryDocument().flush());
        // The disk refuses: a folder takes the glossary file's place.
        QVERIFY(QFile::remove(glossaryPath()));
        QVERIFY(QDir().mkpath(glossaryPath()));
        page->gl_new->trigger();
        page->inputExpr->setText("tree");
        page->gl_post->trigger();
        const qsizetype before = PopupTestHook::history().size();
        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        QVERIFY(!m_app->glossaryDocument().flush());
        // told once, by the glossary window (an error popup over it)
        QCOMPARE(PopupTestHook::history().size(), before + 1);
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::Error);
        QVERIFY(PopupTestHook::history().constLast().text.startsWith(QStringLiteral("Error occurred.")));
        // The change stays in memory and in the list.
        QCOMPARE(m_app->glossaryDocument().size(), 2);
        QVERIFY(rowOf(page->gridGloss, "tree") >= 0);
    }
};

QTEST_MAIN(TestSharedGlossary)
#include "tst_sharedglossary.moc"
