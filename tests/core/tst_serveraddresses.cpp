// The learner's own server addresses: what counts as an address, and the servers.ini file
// (written whole, read leniently: a damaged line falls back to the built-in server).
#include "core/namedvalues.h"
#include "core/serveraddresses.h"
#include "core/updatedocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

class TestServerAddresses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("url");
        QTest::newRow("empty: built-in") << "  " << true << "";
        QTest::newRow("own server") << " http://127.0.0.1:8642/ " << true << "http://127.0.0.1:8642";
        QTest::newRow("https host") << "https://voices.example.org//" << true << "https://voices.example.org";
        QTest::newRow("upper-case scheme") << "HTTP://Example.org" << true << "http://example.org";
        QTest::newRow("no scheme") << "example.org" << false << "";
        QTest::newRow("other scheme") << "file:///etc" << false << "";
        QTest::newRow("ftp") << "ftp://example.org" << false << "";
        QTest::newRow("path") << "http://example.org/update" << false << "";
        QTest::newRow("query") << "http://example.org?x=1" << false << "";
        QTest::newRow("user") << "http://me:secret@example.org" << false << "";
        QTest::newRow("no host") << "http://" << false << "";
        QTest::newRow("too long") << "http://" + QString(300, 'a') + ".org" << false << "";
    }
    void normalise()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, url);
        QString got = QStringLiteral("unchanged");
        QCOMPARE(normaliseServerUrl(text, &got), ok);
        if (ok)
            QCOMPARE(got, url);
    }

    void fileRoundTripAndDamage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("servers.ini"));
        QCOMPARE(readServerAddresses(file), ServerAddresses()); // no file: built-in servers
        const ServerAddresses own{QStringLiteral("http://127.0.0.1:8642"), QStringLiteral("http://10.0.0.2:8642")};
        QVERIFY(writeServerAddresses(file, own));
        QCOMPARE(readServerAddresses(file), own);
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));

        // hand-edited: comments, other case, unknown names, a broken address, binary junk
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# mine\r\nserverurl = https://srv.example.org/ \r\nVoiceServerUrl=javascript:alert(1)\r\n"
                "Other=http://x.org\n\xff\xfe\x00=\n");
        f.close();
        const ServerAddresses read = readServerAddresses(file);
        QCOMPARE(read.services, QStringLiteral("https://srv.example.org"));
        QCOMPARE(read.voices, QString());

        // into the named values the services read, and out again when emptied
        NamedValues values;
        applyServerAddresses(values, own);
        QCOMPARE(serviceAddress(values), own.services);
        QCOMPARE(values.getValue(QLatin1String(kVoiceServerUrlName)), own.voices);
        applyServerAddresses(values, ServerAddresses());
        QCOMPARE(serviceAddress(values), QLatin1String(kDefaultServerUrl));
        QVERIFY(!values.contains(QLatin1String(kVoiceServerUrlName)));

        // a folder that cannot be written says so
        QString error;
        QVERIFY(!writeServerAddresses(dir.filePath(QStringLiteral("missing/servers.ini")), own, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerAddresses)
#include "tst_serveraddresses.moc"
