// The program on an X server of its own without a tray host (as on a stock GNOME desktop):
// a minimised start still shows the main window; and when the tray host goes away while the
// program waits in the tray, the main window comes up.
#include "support/xdesktop.h"

#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace verbo::test;

class TestNoTrayDesktop : public QObject {
    Q_OBJECT

    TestHome m_home;
    QProcess m_xvfb;
    QString m_display;
    // held for the whole test: the X server resets whenever its last client leaves
    std::unique_ptr<XDisplay> m_x;

    // "name WxH" of every mapped top-level window of ours.
    static QStringList windowNames(const XDisplay &d)
    {
        QStringList names;
        for (const XDisplay::Window &w : d.mappedTopLevels())
            if (d.ours(w.id))
                names.append(QStringLiteral("%1 %2x%3").arg(w.name).arg(w.width).arg(w.height));
        return names;
    }

    static bool mainWindowShown(const XDisplay &d)
    {
        return windowNames(d).contains(QStringLiteral("Verbosaurian 800x600"));
    }

    // Our windows embedded below another program's top level: the tray icon in the panel.
    static bool trayIconShown(const XDisplay &d)
    {
        for (xcb_window_t top : d.children(d.root)) {
            if (d.ours(top))
                continue;
            QList<xcb_window_t> level = d.children(top);
            for (int depth = 0; depth < 4 && !level.isEmpty(); ++depth) {
                QList<xcb_window_t> next;
                for (xcb_window_t w : level) {
                    if (d.ours(w))
                        return true;
                    next += d.children(w);
                }
                level = next;
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb");
        QVERIFY(QFile::exists(builtProgram()));
        int n = 140;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        m_display = QStringLiteral(":%1").arg(n);
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {m_display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(m_xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)), 10000);
        qputenv("DISPLAY", m_display.toLocal8Bit());
        m_x = std::make_unique<XDisplay>();
        QVERIFY(m_x->ok());
    }
    void cleanupTestCase()
    {
        m_x.reset();
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    void minimisedStartWithoutATrayShowsTheMainWindow()
    {
        const XDisplay &d = *m_x;
        ProgramRun app(m_home);
        app.setEnv(QStringLiteral("DISPLAY"), m_display);
        QVERIFY(app.start({QStringLiteral("-minimize")}));
        QTRY_VERIFY_WITH_TIMEOUT(mainWindowShown(d), 15000);
        QCOMPARE(app.process.state(), QProcess::Running);
    }

    void trayHostGoingAwayBringsTheMainWindow()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            QSKIP("needs trayer for a tray host");
        const XDisplay &d = *m_x;
        QProcess trayer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        trayer.setProcessEnvironment(env);
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--widthtype"),
                      QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY(trayer.waitForStarted());
        QTest::qWait(1000);

        ProgramRun app(m_home);
        app.setEnv(QStringLiteral("DISPLAY"), m_display);
        QVERIFY(app.start({QStringLiteral("-minimize")}));
        QTRY_VERIFY_WITH_TIMEOUT(trayIconShown(d), 15000);
        QVERIFY(!mainWindowShown(d));

        trayer.kill();
        trayer.waitForFinished(5000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindowShown(d), 15000);
        QCOMPARE(app.process.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestNoTrayDesktop)
#include "tst_notraydesktop.moc"
