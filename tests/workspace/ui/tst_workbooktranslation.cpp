// The Workbook's translation end to end, in the real web engine: a small web server of the
// test on 127.0.0.1 serves translation pages with the element ids the services used, and
// pages without them. The page's text goes in, the result comes back into the popup and
// is pasted into the translation editor.
#include "core/folders.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "support/webengineasroot.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/pagetranslation.h"
#include "workspace/platform/webenginepagedriver.h"
#include "workspace/ui/glossarywindow.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workbookpage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using namespace verbo;

namespace {

// Google's page: the text box "source", a submit input whose id contains "submit", the
// result in "result_box" (filled by the page's script a moment after sending). Bing's:
// the language boxes, "InputText", "BtnTrans" and "OutputText".
const char kGooglePage[] = R"(<!doctype html><html><body>
<form onsubmit="return false;"><textarea id="source"></textarea>
<input type="submit" id="gt-submit" value="Translate" onclick="
  var text = document.getElementById('source').value;
  var q = new URLSearchParams(location.search);
  setTimeout(function () {
    document.getElementById('result_box').innerText = q.get('sl') + '>' + q.get('tl') + ': ' + text.toUpperCase();
  }, 200);
  return false;"></form>
<div id="result_box"></div></body></html>)";

// Bing's page fills OutputText at once on the button's click and keeps the input's case, so "ni
// hao" with target ZH comes back as "zh-CHS>en: ni hao".
const char kBingPage[] = R"(<!doctype html><html><body>
<input id="LangPair_FromDDL_svid"><input id="LangPair_ToDDL_svid">
<textarea id="InputText"></textarea>
<input type="button" id="BtnTrans" value="Go" onclick="
  document.getElementById('OutputText').value = document.getElementById('LangPair_FromDDL_svid').value + '>' +
    document.getElementById('LangPair_ToDDL_svid').value + ': ' + document.getElementById('InputText').value;">
<textarea id="OutputText"></textarea></body></html>)";

// Served for any path other than the two translation paths, and for those too when withElements is
// false, so the workbook finds none of the ids it looks for.
const char kEmptyPage[] = "<!doctype html><html><body><p>We have moved.</p></body></html>";

class PageServer : public QTcpServer {
public:
    // Set by each test before it opens a workspace; false makes even "/translate_t" and
    // "/Default.aspx" get kEmptyPage.
    bool withElements = true;
    // Every request path in arrival order, favicon requests included; the google test looks for
    // "/translate_t?sl=de&tl=en" among them.
    QStringList requests;

    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains all queued connections, since one newConnection signal can stand for several.
            while (QTcpSocket *s = nextPendingConnection()) {
                // The socket is the receiver, so this connection goes away when the socket is
                // deleted.
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // Base URL written into both site values; the port is known only after listen() in
    // initTestCase.
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    void answer(QTcpSocket *s)
    {
        // The request is taken as arriving in one read; only its first line is used.
        const QByteArray request = s->readAll();
        // The path is the second space-separated word, e.g. "GET /Default.aspx HTTP/1.1" gives
        // "/Default.aspx"; value(1) gives an empty array when there is none.
        const QByteArray path = request.split(' ').value(1);
        requests << QString::fromLatin1(path);
        QByteArray body = kEmptyPage;
        if (withElements && path.startsWith("/translate_t"))
            body = kGooglePage;
        else if (withElements && path.startsWith("/Default.aspx"))
            body = kBingPage;
        // Only favicon requests get 404; every other path gets 200 with the chosen body.
        const QByteArray status = path.startsWith("/favicon") ? "404 Not Found" : "200 OK";
        // Content-Length and "Connection: close" tell the engine where the body ends.
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // The disconnected signal connected above then deletes the socket.
        s->disconnectFromHost();
    }
};

// Gives each test its own temporary home and GlossaryWindow; target is read whenever the window
// asks for a config text, so changing it before open() changes the language.
struct Workspace {
    QTemporaryDir home;
    NamedValues values;
    std::unique_ptr<GlossaryWindow> window;
    QString target = QStringLiteral("DE");
    QList<int> trayCommands;

    explicit Workspace(const QString &site)
    {
        // Paths resolve under the temporary directory, so values and folders don't carry over
        // between tests.
        resolvePaths(values, home.filePath(QStringLiteral("Verbosaurian")));
        ensureFolders(values);
        values.setValue(QStringLiteral("MyPublicInfo"), QString());
        // Both services point at PageServer, so translation requests stay on the local host.
        values.setValue(QString::fromLatin1(WorkbookPage::kGoogleSiteName), site);
        values.setValue(QString::fromLatin1(WorkbookPage::kBingSiteName), site);
    }
    WorkbookPage *open()
    {
        WorkspaceEnvironment env;
        env.values = &values;
        // 100 gives the user name, 101 "EN", any other number the current target; with target DE
        // the google test expects "sl=de&tl=en".
        env.configText = [this](int n) {
            return n == 100 ? QStringLiteral("Tester") : n == 101 ? QStringLiteral("EN") : target;
        };
        // Records each tray command code; the google test expects the last two to be 2 then 3.
        env.trayCommand = [this](int, int code) { trayCommands << code; };
        // Assigning replaces and destroys any window from an earlier open().
        window = std::make_unique<GlossaryWindow>(env, GlossaryWindow::TabWorkbook);
        window->show();
        return window->workbookTab();
    }
};

} // namespace

class TestWorkbookTranslation : public QObject {
    Q_OBJECT
    PageServer m_server;

    // Translates the page of a new workbook page and returns the popup's text; Paste is pressed.
    QString translate(Workspace &ws, WorkbookPage *wb, const QString &pageText, bool bing)
    {
        // A new record first, so the page text goes into a fresh mirrorbook field.
        wb->wb_new->trigger();
        wb->mirrorbookField->setPlainText(pageText);
        // Focus decides the source: the google test expects translate_source_comp to be "mirror".
        wb->mirrorbookField->setFocus();
        (bing ? wb->translatorBing : wb->translatorGoogle)->trigger();
        QString shown;
        // Runs when the popup shows: it keeps the popup's text and presses Paste, which puts it
        // into bookField.
        PopupTestHook::setOnShown([&](PopupDialog &popup) {
            shown = popup.text();
            popup.buttonPasteClick();
        });
        wb->wb_translate->trigger();
        // QTRY_ macros return from the function on failure, so they sit in a lambda returning
        // void; 30 s covers loading the page and its 200 ms delay.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!PopupTestHook::history().isEmpty(), 30000); }();
        // Cleared so no later popup writes through the reference to shown.
        PopupTestHook::setOnShown({});
        Q_UNUSED(ws);
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(loadLanguage(QStringLiteral("EN")));
        // Any free port on the local host; site() reads it back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }

    // translate() waits for the history to become non-empty, so each test must start with it
    // empty.
    void cleanup() { PopupTestHook::clear(); }

    void google()
    {
        m_server.withElements = true;
        Workspace ws(m_server.site());
        WorkbookPage *wb = ws.open();
        // the translation editor is closed: Paste opens it
        wb->wb_note->trigger();
        QVERIFY(!wb->translationEditorOpen());
        const QString shown = translate(ws, wb, QStringLiteral("guten Tag \"'</script>"), false);
        // Quotes and "</script>" come back unchanged apart from case, so the text reaches the page
        // intact.
        QCOMPARE(shown, QStringLiteral("de>en: GUTEN TAG \"'</SCRIPT>"));
        QCOMPARE(PopupTestHook::history().constLast().kind, PopupKind::CopyPasteText);
        QVERIFY(wb->translationEditorOpen());
        QCOMPARE(wb->bookField->toPlainText(), shown);
        QVERIFY(m_server.requests.contains(QStringLiteral("/translate_t?sl=de&tl=en")));
        QCOMPARE(ws.values.getValue(QStringLiteral("TranslateMethod")), QStringLiteral("google"));
        QCOMPARE(ws.values.getValue(QStringLiteral("translate_source_comp")), QStringLiteral("mirror"));
        QCOMPARE(ws.trayCommands.mid(ws.trayCommands.size() - 2), (QList<int>{2, 3})); // the tray turns meanwhile
        QVERIFY(wb->wb_translate->isEnabled());
    }

    void bingWithChinese()
    {
        m_server.withElements = true;
        Workspace ws(m_server.site());
        // ZH is sent to Bing as "zh-CHS", also stored as bingTransFrom.
        ws.target = QStringLiteral("ZH");
        WorkbookPage *wb = ws.open();
        const QString shown = translate(ws, wb, QStringLiteral("ni hao"), true);
        QCOMPARE(shown, QStringLiteral("zh-CHS>en: ni hao"));
        QCOMPARE(ws.values.getValue(QStringLiteral("bingTransFrom")), QStringLiteral("zh-CHS"));
        QCOMPARE(ws.values.getValue(QStringLiteral("TranslateMethod")), QStringLiteral("bing"));
        QCOMPARE(wb->bookField->toPlainText(), shown);
    }

    void pageWithoutTheElements()
    {
        m_server.withElements = false;
        Workspace ws(m_server.site());
        WorkbookPage *wb = ws.open();
        const QString shown = translate(ws, wb, QStringLiteral("guten Abend"), false);
        // With no result element found, the popup shows the localised msgTranslationEmpty text.
        QCOMPARE(shown, localText(QStringLiteral("[Workbook Messages]msgTranslationEmpty")));
        // nothing is pasted from an empty result
        QVERIFY(wb->bookField->toPlainText().isEmpty());
    }

    void servicesByLanguage()
    {
        Workspace ws(m_server.site());
        // Estonian has only Google, so Bing is disabled while Translate stays enabled.
        ws.target = QStringLiteral("ET"); // Google only
        WorkbookPage *wb = ws.open();
        wb->wb_new->trigger();
        QVERIFY(wb->translatorGoogle->isEnabled() && !wb->translatorBing->isEnabled());
        QVERIFY(wb->wb_translate->isEnabled());
        // The first window is destroyed before the second open(), so only one exists at a time.
        ws.window.reset();
        ws.target = QStringLiteral("EO"); // neither
        wb = ws.open();
        // With no service for EO, Translate is off.
        QVERIFY(!wb->wb_translate->isEnabled());
    }
};

int main(int argc, char *argv[])
{
    // Both calls come before the QApplication is constructed.
    test::allowWebEngineAsRoot();
    WebEnginePageDriver::prepareEnvironment();
    QApplication app(argc, argv);
    TestWorkbookTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workbooktranslation.moc"
