// The developer console window: the greeting, Enter running a command, and the picture
// viewer downloading its picture through the program's HTTP client from a local server.
#include "core/namedvalues.h"
#include "desktop/developercommands.h"
#include "desktop/ui/aboutwindow.h"
#include "desktop/ui/developerconsole.h"
#include "desktop/ui/pictureviewer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace verbo;

namespace {

// Serves each request with the current body as a PNG response and then closes the connection,
// counting one request for every readyRead.
class PictureServer : public QTcpServer {
public:
    QByteArray body;
    int requests = 0;
    PictureServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every connection that is waiting, since a single newConnection signal may
            // stand for more than one.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    ++requests;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the client has disconnected.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The port is known only after listen(), so the address is built each time it is asked for.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/cam.png").arg(serverPort()); }
};

QByteArray png(const QColor &colour)
{
    // A small 32×24 image of one colour is encoded as PNG in memory, so the test needs no picture
    // file.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestDeveloperConsole : public QObject {
    Q_OBJECT
    PictureServer m_server;
    QNetworkAccessManager m_network;

private Q_SLOTS:
    // Listening on any free local port avoids clashes with other tests.
    void initTestCase() { QVERIFY(m_server.listen(QHostAddress::LocalHost)); }

    void enterRunsTheCommand()
    {
        NamedValues values;
        const ConsoleDefinitions defs =
            parseConsoleDefinitions(QStringLiteral("Hello %1\n[params]\nall=8|x|All\nshow=10|x|Show\n"));
        DeveloperConsole console(defs, &values, &m_network, QString());
        console.show();
        // The %1 in the greeting is filled with the command names joined by spaces.
        QCOMPARE(console.TntMemo1->toPlainText(), QStringLiteral("Hello all show"));
        QTest::keyClicks(console.TntEdit1, QStringLiteral("  ALL  "));
        // Input is trimmed and matched without case, so "  ALL  " runs "all", and Enter clears the
        // edit field.
        QTest::keyClick(console.TntEdit1, Qt::Key_Return);
        QVERIFY(console.TntEdit1->text().isEmpty());
        QCOMPARE(values.getValue(QString::fromLatin1(kTestAllDictionary)), QStringLiteral("true"));
        console.runInput(QStringLiteral("show"));
        console.runInput(QStringLiteral("nothing"));
        // Each command run is echoed after ">", and an unknown one is answered with "? nothing".
        QCOMPARE(console.TntMemo1->toPlainText(),
                 QStringLiteral("Hello all show\n\n>all\n\n>show\n@\"\" \"true\"\n? nothing"));
    }

    // The viewer refreshes when shown, on every tick but the first and on its refresh
    // picture; the picture is kept in its file; what is no picture, or too large, is not shown.
    void pictureViewer()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("picture"));
        m_server.body = png(Qt::red);
        m_server.requests = 0;
        NamedValues values;
        const ConsoleDefinitions defs =
            parseConsoleDefinitions(QStringLiteral("[params]\ncam=1|x,%1|Camera\n").arg(m_server.address()));
        DeveloperConsole console(defs, &values, &m_network, file);
        console.runInput(QStringLiteral("cam"));
        PictureViewer *viewer = console.pictureViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->address(), m_server.address());
        QSignalSpy refreshed(viewer, &PictureViewer::refreshed);
        // The first refresh happens as the viewer appears; refreshed carries true once a picture
        // has been shown.
        QVERIFY(refreshed.wait(10000));
        QVERIFY(refreshed.last().at(0).toBool());
        QVERIFY(!viewer->TntImage1->pixmap().isNull());
        QVERIFY(viewer->labelRefresh->isHidden());
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The file holds exactly the bytes that were downloaded.
        QCOMPARE(kept.readAll(), m_server.body);
        QVERIFY(viewer->timer.isActive());
        // The viewer refreshes itself every 55000 ms.
        QCOMPARE(viewer->timer.interval(), 55000);

        viewer->timerTick(); // the first tick does nothing
        QVERIFY(!viewer->refreshing());
        m_server.body = "<html>not a picture</html>";
        viewer->timerTick();
        // The second tick starts a refresh, and the refresh label shows while it runs.
        QVERIFY(viewer->refreshing());
        QVERIFY(viewer->labelRefresh->isVisibleTo(viewer));
        QVERIFY(refreshed.wait(10000));
        QVERIFY(!refreshed.last().at(0).toBool());
        // The start and this tick make two downloads, while the skipped first tick made none.
        QCOMPARE(m_server.requests, 2);

        // A body ten bytes over the limit is refused, even though the server sends it whole.
        m_server.body = QByteArray(PictureViewer::kMaxPictureBytes + 10, 'x');
        QTest::mouseClick(viewer->update_refresh, Qt::LeftButton);
        QVERIFY(refreshed.wait(20000));
        QVERIFY(!refreshed.last().at(0).toBool());

        QTest::mouseClick(viewer->book_del, Qt::LeftButton);
        // QTRY_VERIFY keeps checking, since the viewer goes away only after the event loop runs.
        QTRY_VERIFY(!console.pictureViewer());
    }

    void aboutVersionLabelClick()
    {
        AboutWindow about(QStringLiteral("1.0"), QStringLiteral("https://example.org"));
        int clicks = 0;
        about.setVersionClick([&] { ++clicks; });
        about.show();
        QTest::mouseClick(about.findChild<QLabel *>(QStringLiteral("labelVersion")), Qt::LeftButton);
        // One click on the label named labelVersion calls the callback exactly once.
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TestDeveloperConsole)
#include "tst_developerconsole.moc"
