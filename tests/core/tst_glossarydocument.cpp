// The glossary document's changes while its writer is busy: every change reaches the disk,
// whether it came while a save waited, while one was being written, or failed itself.
#include "core/datafile.h"
#include "core/glossarydocument.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace verbo;

class TestGlossaryDocument : public QObject {
    Q_OBJECT

    static GlossaryEntry entry(qint32 id, const QString &expression)
    {
        GlossaryEntry r;
        r.id = id;
        r.expression = expression;
        r.translation = expression + QStringLiteral("-t");
        r.created = r.modified = 46000;
        return r;
    }

    static QStringList stored(const QString &path)
    {
        FileHeader header;
        std::vector<GlossaryEntry> records;
        if (!loadGlossaryFile(path, header, records))
            return {QStringLiteral("<unreadable>")};
        QStringList texts;
        for (const GlossaryEntry &r : records)
            if (!r.expression.startsWith(QLatin1String("filler")))
                texts << r.expression;
        return texts;
    }

private Q_SLOTS:
    // A glossary large enough that its first write is still running when the next changes
    // come: the second save waits, and the later changes take it back and queue their own.
    void changesDuringASaveAllReachTheDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("0.vrs"));
        GlossaryDocument doc;
        doc.setPath(path);
        QVERIFY(doc.ensureLoaded());
        for (int i = 1; i <= 60000; ++i)
            doc.edit().appendRecord(entry(i, QStringLiteral("filler %1").arg(i)));
        doc.commitBulkChange();

        QSignalSpy added(&doc, &GlossaryDocument::entriesAdded);
        QSignalSpy changed(&doc, &GlossaryDocument::entryChanged);
        doc.addEntry(entry(70001, QStringLiteral("first")));
        doc.addEntry(entry(70002, QStringLiteral("second")));
        GlossaryEntry edited = entry(70001, QStringLiteral("first, edited"));
        QVERIFY(doc.replaceEntry(edited));
        // a change that finds nothing to change must not take the waiting save with it
        doc.addEntry(entry(70003, QStringLiteral("third")));
        QVERIFY(!doc.replaceEntry(entry(99999, QStringLiteral("nobody"))));
        QCOMPARE(added.size(), 3);
        QCOMPARE(changed.size(), 1);
        QVERIFY(doc.flush());
        QCOMPARE(stored(path), QStringList({"first, edited", "second", "third"}));

        // marked entries removed while a save of them waits
        doc.addEntry(entry(70004, QStringLiteral("fourth")));
        doc.setMark(doc.glossary().indexOfId(70002), true, kMarkedRowColor);
        QCOMPARE(doc.removeMarked(), 1);
        QCOMPARE(doc.removeMarked(), 0);
        QVERIFY(doc.flush());
        QCOMPARE(stored(path), QStringList({"first, edited", "third", "fourth"}));
        QCOMPARE(doc.size(), 60003);
    }
};

QTEST_GUILESS_MAIN(TestGlossaryDocument)
#include "tst_glossarydocument.moc"
