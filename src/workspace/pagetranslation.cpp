/*
 * Drives a hidden translation web page step by step, filling its form and reading back the result.
 * It also holds the per-service tables: language lists, code mapping and the address opened. The
 * driver's loadFinished and an external tick advance the state. Every action waits until kWaitMs
 * have passed since m_lastLoad. While a script or element read is pending, m_waitingForScript
 * keeps the tick idle. finish stops and blanks the page and emits the result exactly once per
 * start.
 */
#include "workspace/pagetranslation.h"

#include "workspace/webpagedriver.h"

#include <QJsonArray>

namespace verbo {

const char kGoogleLanguages[] =
    "sq,en,ar,bg,cs,da,et,tl,fi,fr,gl,el,iw,hi,nl,hr,id,ja,ca,zh,ko,pl,lv,lt,hu,mt,de,no,it,ru,pt,ro,es,sv,sr,sk,sl,"
    "th,tr,uk,vi,";
const char kBingLanguages[] = "en,ar,bg,cs,da,fi,fr,el,iw,nl,ja,zh,ko,pl,lt,hu,de,no,it,ru,pt,ro,es,sv,sk,sl,th,tr,";

bool serviceSupports(const QString &languages, const QString &code)
{
    // Without this check an empty code would match any list, since it would search for "," alone.
    if (code.trimmed().isEmpty())
        return false;
    // Example: " de " becomes "DE," and is found in both lists.
    return languages.toUpper().contains(code.trimmed().toUpper() + QLatin1Char(','));
}

bool serviceSupports(TranslationService service, const QString &code)
{
    return serviceSupports(
        QString::fromLatin1(service == TranslationService::Google ? kGoogleLanguages : kBingLanguages), code);
}

QString serviceLanguageCode(TranslationService service, const QString &code)
{
    const QString lower = code.trimmed().toLower();
    if (service == TranslationService::Google)
        return lower == QLatin1String("zh") ? QStringLiteral("zh-CN") : lower;
    if (lower == QLatin1String("zh"))
        return QStringLiteral("zh-CHS");
    if (lower == QLatin1String("iw"))
        return QStringLiteral("he");
    return lower;
}

QUrl translationUrl(TranslationService service, const QString &site, const QString &from, const QString &to)
{
    QString base = site.trimmed();
    // All trailing slashes go, so a site ending in "//" still yields exactly one slash before the
    // path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Bing's address carries no languages; fillForm sets them in the page's form instead.
    if (service == TranslationService::Bing)
        return QUrl(base + QStringLiteral("/Default.aspx"));
    QUrl url(base + QStringLiteral("/translate_t"));
    url.setQuery(QStringLiteral("sl=") + QString::fromLatin1(QUrl::toPercentEncoding(from)) + QStringLiteral("&tl=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(to)));
    // An empty but non-null fragment makes the URL end with "#", while a null one would drop it.
    url.setFragment(QStringLiteral("")); // the address ends with "#"
    return url;
}

PageTranslation::PageTranslation(WebPageDriver *page, std::function<qint64()> clock, QObject *parent)
    : QObject(parent), m_page(page), m_clock(std::move(clock))
{
    connect(m_page, &WebPageDriver::loadFinished, this, [this] { pageLoaded(); });
}

void PageTranslation::start(TranslationService service, const QString &site, const QString &text, const QString &from,
                            const QString &to)
{
    m_service = service;
    m_text = text;
    m_from = from;
    m_to = to;
    // Every field is reset, so calling start again while running abandons the previous run. Its
    // script callbacks may still land and change m_lastLoad or m_waitingForScript.
    m_state = 0;
    m_lastLoad = -1;
    m_started = m_clock();
    m_waitingForScript = false;
    m_running = true;
    m_page->load(translationUrl(service, site, from, to));
}

void PageTranslation::pageLoaded()
{
    // Each load while running restarts the 600 ms wait, so a page that reloads after sending is
    // read only once it has settled. Loads after finish, such as about:blank, are ignored.
    if (m_running)
        m_lastLoad = m_clock();
}

void PageTranslation::tick()
{
    if (!m_running || m_waitingForScript)
        return;
    const qint64 now = m_clock();
    // The give-up deadline applies only until the first load finishes: 30000 ms after start with
    // no load gives an empty result.
    if (m_lastLoad < 0) {
        if (now - m_started >= kGiveUpMs)
            finish(QString());
        return;
    }
    if (now - m_lastLoad < kWaitMs)
        return;
    if (m_state == 0)
        fillForm();
    else
        readResult();
}

void PageTranslation::fillForm()
{
    // State 2 is set before the script runs, so later ticks call readResult instead of filling the
    // form again.
    m_state = 2;
    m_waitingForScript = true;
    QString script;
    QJsonArray values;
    if (m_service == TranslationService::Google) {
        script = QStringLiteral("var e = document.getElementById('source');"
                                "if (e) e.value = args[0];"
                                "var inputs = document.querySelectorAll('input[type=submit]');"
                                "for (var i = 0; i < inputs.length; ++i)"
                                "  if (inputs[i].id.indexOf('submit') >= 0) { inputs[i].click(); break; }"
                                "return true;");
        // args[0..2] in the scripts are these values in order: the text, then for Bing the source
        // and target codes.
        values = {m_text};
    } else {
        script = QStringLiteral("var f = document.getElementById('LangPair_FromDDL_svid');"
                                "if (f) f.value = args[1];"
                                "var t = document.getElementById('LangPair_ToDDL_svid');"
                                "if (t) t.value = args[2];"
                                "var i = document.getElementById('InputText');"
                                "if (i) { i.click(); i.focus(); i.value = args[0];"
                                "  i.dispatchEvent(new Event('change', {bubbles: true})); i.blur(); }"
                                "var b = document.getElementById('BtnTrans');"
                                "if (b) b.click();"
                                "return true;");
        values = {m_text, m_from, m_to};
    }
    m_text.clear(); // the text is in the page now
    m_page->runScript(script, values, [this](const QVariant &) {
        m_waitingForScript = false;
        // a page that does not load again after sending is read 600 ms from now
        m_lastLoad = m_clock();
    });
}

void PageTranslation::readResult()
{
    // The first reading raises the state to 3. An empty Google result is read again at 4 and 5; at
    // 5 the check below fails and the result, even if empty, is finished. That makes at most three
    // readings.
    ++m_state;
    m_waitingForScript = true;
    const QString id =
        m_service == TranslationService::Google ? QStringLiteral("result_box") : QStringLiteral("OutputText");
    m_page->readElementText(id, [this](const QVariant &value) {
        m_waitingForScript = false;
        const QString result = value.toString();
        if (result.isEmpty() && m_service == TranslationService::Google && m_state < kMaxReadingState) {
            m_lastLoad = m_clock(); // another 600 ms, then read again
            return;
        }
        finish(result);
    });
}

void PageTranslation::finish(const QString &result)
{
    m_running = false;
    m_waitingForScript = false;
    m_page->stop();
    // Stopping first, then loading a blank page, ends any pending work on the service page.
    // m_running is already false, so the blank page's load does not restart the timing.
    m_page->load(QUrl(QStringLiteral("about:blank")));
    Q_EMIT finished(result);
}

} // namespace verbo
