// Translating a text through a translation web page: the page is opened hidden, the text
// put into its form and sent, and the result read back from the page. Driven by the
// page's load events and by a 100 ms tick, always waiting 600 ms after the last load:
//   state 0: the page is there; the form is filled and sent (state 2);
//   states 2..4: the result is read; Google's is read again 600 ms later while it is
//   empty (at most three readings), Bing's once;
// then the page is stopped and blanked and finished() tells the result.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace verbo {

class WebPageDriver;

enum class TranslationService { Google, Bing };

// The languages a service translates: a list of codes each followed by ",".
extern const char kGoogleLanguages[];
extern const char kBingLanguages[];
// True when the list, in upper case, holds the code (upper case) followed by ",".
bool serviceSupports(const QString &languages, const QString &code);
bool serviceSupports(TranslationService service, const QString &code);
// The code as the service wants it: Google "zh" -> "zh-CN"; Bing "zh" -> "zh-CHS", "iw" -> "he".
QString serviceLanguageCode(TranslationService service, const QString &code);
// The address opened: Google site + "/translate_t?sl=" + from + "&tl=" + to + "#";
// Bing site + "/Default.aspx". The codes as serviceLanguageCode gives them.
QUrl translationUrl(TranslationService service, const QString &site, const QString &from, const QString &to);

class PageTranslation : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 600;
    static constexpr int kMaxReadingState = 5;
    // Without any answer from the page, the translation ends empty after this long.
    static constexpr int kGiveUpMs = 30000;

    // clock: monotonic milliseconds.
    PageTranslation(WebPageDriver *page, std::function<qint64()> clock, QObject *parent = nullptr);

    // Opens the service's page for text (languages as the service wants them).
    void start(TranslationService service, const QString &site, const QString &text, const QString &from,
               const QString &to);
    // One step of the 100 ms timer.
    void tick();
    bool running() const { return m_running; }
    int state() const { return m_state; }
    TranslationService service() const { return m_service; }

Q_SIGNALS:
    // The result (empty when the page offered none).
    void finished(const QString &result);

private:
    void pageLoaded();
    void fillForm();
    void readResult();
    void finish(const QString &result);

    WebPageDriver *m_page;
    std::function<qint64()> m_clock;
    TranslationService m_service = TranslationService::Google;
    QString m_text, m_from, m_to;
    qint64 m_lastLoad = -1; // when the last load finished; -1 before the first
    qint64 m_started = 0;
    int m_state = 0;
    bool m_running = false;
    bool m_waitingForScript = false;
};

} // namespace verbo
