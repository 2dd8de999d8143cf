/*
 * Checks that default-constructed records start empty: a glossary entry has id 0 and no
 * expression, and every score of a learning item is kUnseenScore.
 */
#include "core/records.h"
#include "learning/learningrecords.h"

#include <QtTest>

using namespace verbo;

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unfilledRecordsAreZero()
    {
        GlossaryEntry g;
        QCOMPARE(g.id, 0);
        QVERIFY(g.expression.isEmpty());
        LearningItem item;
        for (qint32 s : item.score)
            QCOMPARE(s, kUnseenScore);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
