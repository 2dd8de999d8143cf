// The workspace as the running program opens it: through the application, from the tray's
// "New Expression" and its tabs, and brought forward again when it is already open.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "core/publicinfo.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/memorizepage.h"
#include "workspace/ui/plainpasteedit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace verbo;

class TestWorkspaceOpening : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<SessionWindow> m_hidden;
    std::unique_ptr<Application> m_data;

private Q_SLOTS:
    void initTestCase()
    {
        // test mode keeps the data under ~/.qttest: a home of its own keeps it from other runs
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        SessionWindow::setExitHandler([](int) {});
    }

    void cleanup()
    {
        m_data.reset();
        m_hidden.reset();
        PopupTestHook::clear();
    }

    void trayNewExpressionOpensTheGlossaryTabWithANewRecord()
    {
        m_hidden = std::make_unique<SessionWindow>();
        m_data = std::make_unique<Application>(m_hidden.get());
        Application::StartOptions options;
        options.minimized = true;
        options.showTrayIcon = false;
        options.registerShell = false;
        m_data->create(options);
        QVERIFY(m_data->windows().isAvailable(ToolWindowKind::Glossary));
        m_data->values().setValue(configValueName(kCfgUserName), QStringLiteral("Ann"));
        m_data->values().setValue(configValueName(kCfgNativeLanguage), QStringLiteral("HU"));
        m_data->values().setValue(configValueName(kCfgTargetLanguage), QStringLiteral("EN"));
        // the sample has been offered before
        writePublicInfo(m_data->values().getValue(QLatin1String(names::MyPublicInfo)), 7, QStringLiteral("f"));

        m_data->openGlossaryWindow(10);
        auto *window = qobject_cast<GlossaryWindow *>(m_data->windows().window(ToolWindowKind::Glossary));
        QVERIFY(window);
        QCOMPARE(window->ZefTab->currentIndex(), 0);
        GlossaryPage *tab = window->glossaryTab();
        QCOMPARE(tab->mode(), int(kModeNew));
        // the speech objects may be missing: pronouncing is then off
        if (!m_data->voiceSlots())
            QVERIFY(!tab->gl_say->isEnabled());
        tab->inputExpr->setText(QStringLiteral("tree"));
        tab->gl_post->trigger();
        QCOMPARE(tab->glossary().size(), 1);
        QCOMPARE(tab->glossary().at(0).author, QStringLiteral("Ann"));

        // opened again on another tab: the same window turns to it
        m_data->openGlossaryWindow(GlossaryWindow::TabNotes);
        QCOMPARE(m_data->windows().window(ToolWindowKind::Glossary), window);
        QCOMPARE(window->ZefTab->currentIndex(), int(GlossaryWindow::TabNotes));
        // the tray's "Memorize" (and the on-screen menu's) turns to the drill, whose list
        // shows the expression just saved
        m_data->runAction(QStringLiteral("tp_learning"));
        QCOMPARE(window->ZefTab->currentIndex(), int(GlossaryWindow::TabMemorize));
        QCOMPARE(window->ZefTab->currentWidget(), window->memorizeTab());
        QCOMPARE(window->memorizeTab()->gridWord->rowCount(), 0); // "tree" has no translation
        QCOMPARE(window->memorizeTab()->counterPanel2->text(), QStringLiteral("0 / 0 (1)"));
        window->close();
        QTRY_VERIFY(!m_data->windows().exists(ToolWindowKind::Glossary));
    }

    void sentencesPasteOnlyPlainText()
    {
        PlainPasteEdit edit;
        auto *rich = new QMimeData;
        rich->setHtml(QStringLiteral("<b>bold</b> and <span style=\"color:red\">red</span>"));
        rich->setText(QStringLiteral("bold and red"));
        QGuiApplication::clipboard()->setMimeData(rich);
        edit.paste();
        QCOMPARE(edit.toPlainText(), QStringLiteral("bold and red"));
        QTextCursor c(edit.document());
        c.setPosition(2);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
        c.setPosition(11);
        QVERIFY(c.charFormat().foreground().color() != QColor(Qt::red));
    }
};

QTEST_MAIN(TestWorkspaceOpening)
#include "tst_workspaceopening.moc"
