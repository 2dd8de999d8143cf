// The on-screen menu inside the running program: opened by its action, a chosen command is
// what the application runs after the menu has closed, and user commands start programs.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "desktop/ui/osdwindow.h"
#include "support/applicationfixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace verbo;

class TestOsdCommands : public QObject {
    Q_OBJECT
    test::ApplicationFixture m_data;

    OsdWindow *openMenu()
    {
        m_data->runAction(QStringLiteral("tp_osd"));
        auto *osd = qobject_cast<OsdWindow *>(m_data->windows().window(ToolWindowKind::Osd));
        if (osd)
            osd->finishAnimation();
        return osd;
    }
    void keys(OsdWindow *osd, const QList<Qt::Key> &list)
    {
        for (Qt::Key k : list) {
            QTest::keyClick(osd, k);
            osd->finishAnimation();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        SessionWindow::setExitHandler([](int) {});
        m_data.start();
    }
    void cleanupTestCase() { m_data.stop(); }

    void escapeRunsNothingAndTheMenuStaysSingle()
    {
        // Without an X display no hotkey can be registered.
        QString error;
        QCOMPARE(m_data->registerOsdHotkey(&error), false);
        QVERIFY(!error.isEmpty());
        OsdWindow *osd = openMenu();
        QVERIFY(osd);
        QVERIFY(osd->isVisible());
        QVERIFY(osd->navigation().interactive());
        // A second request while it is up keeps the one menu.
        m_data->runAction(QStringLiteral("tp_osd"));
        QCOMPARE(m_data->windows().window(ToolWindowKind::Osd), osd);
        keys(osd, {Qt::Key_Escape});
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Osd));
        QCOMPARE(m_data->osdChoice, -1);
    }

    void backupIsCommandTwelve()
    {
        OsdWindow *osd = openMenu();
        QVERIFY(osd);
        keys(osd, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Osd));
        QCOMPARE(m_data->osdChoice, 12);
        // The backup page of the preferences opens once the menu has gone.
        QTRY_VERIFY(m_data->windows().exists(ToolWindowKind::Preferences));
        m_data->windows().window(ToolWindowKind::Preferences)->close();
        QTRY_VERIFY(m_data->isIdle());
    }

    void userCommandStartsItsProgram()
    {
        const QString marker = m_data.home.filePath(QStringLiteral("ran"));
        const QString script = m_data.home.filePath(QStringLiteral("stamp.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho ran > '" + QFile::encodeName(marker) + "'\n");
        }
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_data->config().setConfigText(kCfgUserCommand1Path, QStringLiteral("  ") + script + QStringLiteral(" "));
        OsdWindow *osd = openMenu();
        QVERIFY(osd);
        keys(osd, {Qt::Key_Right});
        // Row 5 of page 1 with the mouse.
        const QPoint row = osd->pictures().geometry().rowHitRect(5).center();
        QTest::mouseMove(osd, row);
        QTest::mouseClick(osd, Qt::LeftButton, Qt::NoModifier, row);
        osd->finishAnimation();
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Osd));
        QCOMPARE(m_data->osdChoice, 14);
        QTRY_VERIFY(QFile::exists(marker));
    }
};

QTEST_MAIN(TestOsdCommands)
#include "tst_osdcommands.moc"
