// The Online dictionary tab end to end in the real web engine: a small web server of the
// test on 127.0.0.1 serves dictionary pages (a search form with a language selector, an
// element outside any form, a pop-up link, two lines of text) and records what each
// request carried; the tab fills and sends the forms as a developer's definitions file
// says.
#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "support/webengineasroot.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/dictionarydefinitions.h"
#include "workspace/platform/webenginepagedriver.h"
#include "workspace/ui/dictionarypage.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

using namespace verbo;

namespace {

const char kFormPage[] = R"(<!doctype html><html><body>
<form action="/result" method="get">
  <input type="text" name="q">
  <select name="from"><option value="none">-</option><option value="english">English</option>
    <option value="magyar">Magyar</option></select>
  <select name="mode"><option value="0">exact</option><option value="1">prefix</option></select>
  <input type="submit" value="Search">
</form>
<a id="pop" href="/popup" target="_blank">more</a>
<p id="words">house<br>haus</p>
</body></html>)";

const char kLonelyPage[] = R"(<!doctype html><html><body>
<input type="text" name="lonely">
<form action="/never"><input type="text" name="other"></form>
</body></html>)";

class DictionaryServer : public QTcpServer {
public:
    QStringList requests;

    DictionaryServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &r : requests)
            n += r.startsWith(prefix);
        return n;
    }

private:
    void answer(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        const QByteArray path = request.split(' ').value(1);
        if (path.startsWith("/favicon")) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        requests << QString::fromLatin1(path);
        if (path.startsWith("/slow"))
            return; // a page that never comes
        const QByteArray body = path.startsWith("/lonely") ? kLonelyPage : kFormPage;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
};

QByteArray definitions(const QString &site)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<verbosaurian_dictionary version="1.0">
  <dictionary id="1" name="First" langmatrix="EN|HU"><url>%1/dict</url>
    <lang ISO="EN">english</lang><lang ISO="HU">magyar</lang>
    <action tagname="input" attribute="name" attributevalue="q" event="fill"/>
    <action tagname="select" attribute="name" attributevalue="from" event="fill" bylanglist="fromLang"/>
    <action tagname="select" attribute="name" attributevalue="mode" event="fill">1</action>
    <action tagname="input" attribute="name" attributevalue="q" event="submit"/>
  </dictionary>
  <dictionary id="2" name="Second" langpair="EN|HU"><url>%1/lonely</url>
    <action tagname="input" attribute="name" attributevalue="lonely" event="fill"/>
    <action tagname="input" attribute="name" attributevalue="lonely" event="submit"/>
  </dictionary>
  <dictionary id="3" name="Slow" langpair="EN|HU"><url>%1/slow</url></dictionary>
</verbosaurian_dictionary>
)")
        .arg(site)
        .toUtf8();
}

// Child processes of this test whose name starts with the web engine's.
int webEngineProcesses()
{
    int n = 0;
    const QString me = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        n += rest.value(1) == me && line.contains(QLatin1String("QtWebEngine"));
    }
    return n;
}

struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    QHash<int, QString> config{
        {100, QStringLiteral("Tester")}, {101, QStringLiteral("HU")}, {102, QStringLiteral("EN")}};
    QList<QUrl> opened;
    std::unique_ptr<GlossaryWindow> window;

    explicit Workspace(const QString &site)
    {
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        values.setValue(QStringLiteral("MyPublicInfo"), QString()); // no sample offer
        const QString file = home.filePath(QStringLiteral("dictionaries.xml"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(definitions(site));
        values.setValue(QString::fromLatin1(kTestDictionaryXml), file);
    }
    GlossaryWindow *open(int start = 0)
    {
        WorkspaceEnvironment env;
        env.values = &values;
        env.configText = [this](int n) { return config.value(n); };
        env.saveConfigText = [this](int n, const QString &text) { config[n] = text; };
        env.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        window = std::make_unique<GlossaryWindow>(env, start);
        window->show();
        return window.get();
    }
    DictionaryPage *tab() const { return window->dictionaryTab(); }
};

QVariant run(DictionaryPage *tab, const QString &script)
{
    QVariant result;
    bool done = false;
    tab->browserDriver()->runScript(script, {}, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
}

} // namespace

class TestDictionaryPage : public QObject {
    Q_OBJECT
    DictionaryServer m_server;

    // Waits until the page at path has loaded and its fill (if one was due) has gone out.
    bool waitForLoad(QSignalSpy &loaded, const QString &path)
    {
        return QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &args : std::as_const(loaded))
                    if (args.at(0).toUrl().path() == path)
                        return true;
                return false;
            },
            20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }
    void init() { m_server.requests.clear(); }
    void cleanup() { PopupTestHook::clear(); }

    // The window opens without the web engine; the Glossary tab's dictionary button opens
    // the tab, whose first dictionary gets the expression, the language from its lang table
    // and the fixed value, and sends the form. Enter fills the page shown again.
    void searchFromTheGlossaryTab()
    {
        Workspace ws(m_server.site());
        GlossaryWindow *w = ws.open();
        QVERIFY(w->ZefTab->isTabVisible(GlossaryWindow::TabDictionary));
        QCOMPARE(ws.tab()->browserDriver(), nullptr);
        QCOMPARE(webEngineProcesses(), 0);
        QCOMPARE(ws.tab()->gridWebDict->rowCount(), 3);

        QSignalSpy loaded(ws.tab(), &DictionaryPage::pageLoaded);
        GlossaryPage *g = w->glossaryTab();
        g->gl_new->trigger();
        g->inputExpr->setText(QStringLiteral("  a \"house\" </script> "));
        g->buttonExprDict->click();
        QCOMPARE(w->ZefTab->currentIndex(), int(GlossaryWindow::TabDictionary));
        QCOMPARE(ws.tab()->inputOnlineSearch->text(), QStringLiteral("a \"house\" </script>"));
        QVERIFY(waitForLoad(loaded, QStringLiteral("/result")));
        const QUrlQuery query(QUrl(m_server.requests.last().replace(QLatin1Char('+'), QLatin1String("%20"))));
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                 QStringLiteral("a \"house\" </script>"));
        QCOMPARE(query.queryItemValue(QStringLiteral("from")), QStringLiteral("english"));
        QCOMPARE(query.queryItemValue(QStringLiteral("mode")), QStringLiteral("1"));
        QCOMPARE(m_server.count(QStringLiteral("/dict")), 1);

        // Enter: the page shown now is filled and sent again, the dictionary not reloaded
        ws.tab()->inputOnlineSearch->setText(QStringLiteral("home"));
        QTest::keyClick(ws.tab()->inputOnlineSearch, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return m_server.count(QStringLiteral("/result?q=home")) == 1; }, 20000));
        QCOMPARE(m_server.count(QStringLiteral("/dict")), 1);
        QVERIFY(webEngineProcesses() > 0);

        // closing the window lets the browser go
        g->gl_cancel->trigger();
        QVERIFY(w->close());
        QCOMPARE(ws.tab()->browserDriver(), nullptr);
    }

    // A submit aimed at an element outside any form does nothing; the lock cancels a
    // navigation; a page's pop-up goes to the desktop's browser only when allowed.
    void submitOutsideAFormLockAndPopups()
    {
        Workspace ws(m_server.site());
        GlossaryWindow *w = ws.open(GlossaryWindow::TabDictionary);
        DictionaryPage *tab = ws.tab();
        QSignalSpy loaded(tab, &DictionaryPage::pageLoaded);
        QSignalSpy filled(tab, &DictionaryPage::autoFillDone);
        tab->inputOnlineSearch->setText(QStringLiteral("word"));
        tab->od_fill->trigger(); // no row yet: the first one is chosen and filled when loaded
        QVERIFY(waitForLoad(loaded, QStringLiteral("/result")));
        QVERIFY(!tab->od_prev->isEnabled() && tab->od_next->isEnabled());

        filled.clear();
        tab->od_next->trigger();
        QVERIFY(waitForLoad(loaded, QStringLiteral("/lonely")));
        QVERIFY(filled.wait(10000) || !filled.isEmpty());
        QCOMPARE(filled.last().at(0).toInt(), 1); // filled, but the submit found no form
        QCOMPARE(run(tab, QStringLiteral("return document.getElementsByName('lonely')[0].value;")).toString(),
                 QStringLiteral("word"));
        QTest::qWait(500);
        QCOMPARE(m_server.count(QStringLiteral("/never")), 0);
        QVERIFY(tab->od_prev->isEnabled() && tab->od_next->isEnabled());

        // locked: choosing another dictionary loads nothing
        const int before = m_server.requests.size();
        tab->od_lock->trigger();
        tab->od_first->trigger();
        QTest::qWait(800);
        QCOMPARE(m_server.requests.size(), before);
        QCOMPARE(tab->browserDriver()->url().path(), QStringLiteral("/lonely"));

        // refresh unlocks and loads the current dictionary again
        tab->od_refresh->trigger();
        QVERIFY(!tab->od_lock->isChecked());
        QVERIFY(waitForLoad(loaded, QStringLiteral("/dict")));
        QVERIFY(QTest::qWaitFor([&] { return m_server.count(QStringLiteral("/result?q=word")) == 2; }, 20000));
        QVERIFY(waitForLoad(loaded, QStringLiteral("/result")));

        // pop-ups: never inside the program; with Allow Pop-ups on, in the desktop's browser
        run(tab, QStringLiteral("document.getElementById('pop').click(); return 1;"));
        QTest::qWait(800);
        QVERIFY(ws.opened.isEmpty());
        tab->buttonPopup->click();
        QVERIFY(tab->buttonPopup->isChecked());
        run(tab, QStringLiteral("document.getElementById('pop').click(); return 1;"));
        QVERIFY(QTest::qWaitFor([&] { return !ws.opened.isEmpty(); }, 10000));
        QCOMPARE(ws.opened.first().path(), QStringLiteral("/popup"));
        QCOMPARE(m_server.count(QStringLiteral("/popup")), 0);
        w->close();
    }

    // Two lines selected in the page become 'house; haus'; Add new saves the collected
    // words as a glossary entry, and a second Add new with nothing collected is refused on
    // the Glossary tab.
    void collectAndAddNew()
    {
        Workspace ws(m_server.site());
        GlossaryWindow *w = ws.open(GlossaryWindow::TabDictionary);
        DictionaryPage *tab = ws.tab();
        QSignalSpy loaded(tab, &DictionaryPage::pageLoaded);
        tab->inputOnlineSearch->setText(QStringLiteral("house"));
        tab->od_fill->trigger();
        QVERIFY(waitForLoad(loaded, QStringLiteral("/result")));
        run(tab,
            QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('words'));"
                           "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return 1;"));
        QSignalSpy collected(tab, &DictionaryPage::selectionCollected);
        QCOMPARE(tab->labelAddflagTrans->text(), QStringLiteral("[Translation]"));
        tab->buttonAddflagTrans->click();
        QVERIFY(collected.wait(10000));
        QCOMPARE(tab->labelAddflagTrans->text(), QStringLiteral("house; haus"));
        tab->buttonAddflagExpr->click();
        QVERIFY(collected.wait(10000));
        QCOMPARE(tab->labelAddflagExpr->text(), QStringLiteral("house"));
        // clicking a label puts its placeholder back
        QTest::mouseClick(tab->labelAddflagExpr, Qt::LeftButton);
        QCOMPARE(tab->labelAddflagExpr->text(), QStringLiteral("[Expression]"));
        tab->buttonAddflagExpr->click();
        QVERIFY(collected.wait(10000));

        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->buttonAddBrowserSelection->click();
        QCOMPARE(PopupTestHook::history().last().text,
                 localText(QStringLiteral("[Glossary Messages]msgExpressionSaved")));
        QCOMPARE(w->ZefTab->currentIndex(), int(GlossaryWindow::TabDictionary));
        QCOMPARE(tab->labelAddflagExpr->text(), QStringLiteral("[Expression]"));
        QCOMPARE(tab->labelAddflagTrans->text(), QStringLiteral("[Translation]"));
        GlossaryDocument &doc = w->glossaryTab()->document();
        QCOMPARE(doc.size(), 1);
        QCOMPARE(doc.records().front().expression, QStringLiteral("house"));
        QCOMPARE(doc.records().front().translation, QStringLiteral("house; haus"));

        PopupTestHook::queueAnswer(PopupAnswer::Yes);
        tab->buttonAddBrowserSelection->click();
        QCOMPARE(w->ZefTab->currentIndex(), int(GlossaryWindow::TabGlossary));
        QCOMPARE(PopupTestHook::history().last().kind, PopupKind::Error);
        QVERIFY(w->glossaryTab()->gl_post->isEnabled());
        QCOMPARE(doc.size(), 1);
        w->glossaryTab()->gl_cancel->trigger();
        w->close();
    }

    // A page that never finishes loading can be stopped, and its fill is dropped.
    void stopASlowPage()
    {
        Workspace ws(m_server.site());
        ws.open(GlossaryWindow::TabDictionary);
        DictionaryPage *tab = ws.tab();
        tab->gridWebDict->selectLast();
        QVERIFY(QTest::qWaitFor([&] { return m_server.count(QStringLiteral("/slow")) == 1; }, 20000));
        QVERIFY(tab->od_refresh->isChecked());
        QVERIFY(tab->fillPending());
        tab->od_stop->trigger();
        QVERIFY(!tab->fillPending());
        QVERIFY(!tab->od_refresh->isChecked() && !tab->od_stop->isChecked());
        QSignalSpy loaded(tab, &DictionaryPage::pageLoaded);
        tab->od_first->trigger();
        QVERIFY(waitForLoad(loaded, QStringLiteral("/result")));
    }

    // Moving a dictionary down stores the order of the direction; the other direction's
    // list is its own.
    void favouriteOrderAndDirection()
    {
        Workspace ws(m_server.site());
        ws.open(GlossaryWindow::TabGlossary); // the browser is not needed for the order
        DictionaryPage *tab = ws.tab();
        QCOMPARE(tab->rows().front().name, QStringLiteral("First"));
        QVERIFY(!tab->od_up->isEnabled() && !tab->od_down->isEnabled()); // no row chosen
        tab->gridWebDict->selectFirst();
        QVERIFY(!tab->od_up->isEnabled() && tab->od_down->isEnabled());
        tab->od_down->trigger();
        QCOMPARE(tab->rows().front().name, QStringLiteral("Second"));
        QCOMPARE(tab->gridWebDict->focusedRow(), 1);
        QCOMPARE(ws.config.value(111), QStringLiteral("[2][1][3]"));
        QVERIFY(tab->od_up->isEnabled() && tab->od_down->isEnabled());
        tab->od_up->trigger();
        QCOMPARE(ws.config.value(111), QStringLiteral("[1][2][3]"));
        QVERIFY(!tab->od_up->isEnabled());
        // the other direction: HU -> EN, where only the matrix dictionary serves
        tab->buttonDictflag->click();
        QCOMPARE(tab->direction(), 1);
        QCOMPARE(tab->rows().size(), size_t(1));
        QCOMPARE(tab->rows().front().langPair, QStringLiteral("HU|EN"));
        QVERIFY(!ws.config.contains(110));
    }
};

int main(int argc, char *argv[])
{
    test::allowWebEngineAsRoot();
    WebEnginePageDriver::prepareEnvironment();
    QApplication app(argc, argv);
    TestDictionaryPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dictionarypage.moc"
