// The Workbook tab's translation: the page or the translation editor sent to a translation
// web page opened hidden, and the result shown to be copied or pasted into the other editor.
#include "workspace/ui/workbookpage.h"

#include "core/config.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/documentexchange.h"
#include "workspace/pagetranslation.h"
#include "workspace/platform/webenginepagedriver.h"
#include "workspace/ui/plainpasteedit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTextDocumentFragment>

namespace verbo {

namespace {

// Sends the page or its translation to a translation web page and brings the result back to the
// opposite editor. updateTranslateActions enables each service only when it supports both
// configured languages, and moves the check to the other service when the checked one becomes
// unusable. translate takes the selection or the whole text of the last used editor and writes it
// and the service into the shared named values. It creates the web page driver and the
// PageTranslation on first use and starts the translation. The finished signal leads to
// translationDone, which shows the result and, on Paste, inserts it into the opposite editor.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

} // namespace

const char *WorkbookPage::googleLanguages() { return kGoogleLanguages; }
const char *WorkbookPage::bingLanguages() { return kBingLanguages; }

// The explicit verbo:: qualification selects the free function; an unqualified name inside the
// class would find this member and call itself.
bool WorkbookPage::serviceSupports(const QString &languages, const QString &code)
{
    return verbo::serviceSupports(languages, code);
}

void WorkbookPage::updateTranslateActions()
{
    // Nothing is done until wb_translate exists.
    if (!wb_translate)
        return;
    const QString native = configValue(kCfgNativeLanguage), target = configValue(kCfgTargetLanguage);
    const bool google = verbo::serviceSupports(TranslationService::Google, native) &&
                        verbo::serviceSupports(TranslationService::Google, target);
    const bool bing = verbo::serviceSupports(TranslationService::Bing, native) &&
                      verbo::serviceSupports(TranslationService::Bing, target);
    // The service actions work only when at least one page exists.
    const bool any = m_catalog.count() > 0;
    translatorGoogle->setEnabled(any && google);
    translatorBing->setEnabled(any && bing);
    // The check moves away from a service that cannot handle both languages only when the other
    // service can; if neither can, it stays.
    if (translatorGoogle->isChecked() && !google && bing)
        translatorBing->setChecked(true);
    else if (translatorBing->isChecked() && !bing && google)
        translatorGoogle->setChecked(true);
    const bool running = m_translation && m_translation->running();
    // Translate is off while a translation is running, which matches translate's own early return.
    wb_translate->setEnabled(any && (google || bing) && !running);
}

QString WorkbookPage::translationSite(bool google) const
{
    // A configured site name wins when it is not blank after trimming; otherwise the built-in
    // default is used.
    const QString set = valueOf(google ? kGoogleSiteName : kBingSiteName).trimmed();
    if (!set.isEmpty())
        return set;
    return QString::fromLatin1(google ? kGoogleSiteDefault : kBingSiteDefault);
}

void WorkbookPage::translate()
{
    // Ignored when no page is current or while a translation is running.
    if (m_catalog.currentId() < 0 || (m_translation && m_translation->running()))
        return;
    // The translation editor is the source only when it was the last editor used; otherwise the
    // page is.
    const bool fromTranslation = m_lastEditor == bookField;
    PlainPasteEdit *source = fromTranslation ? bookField : mirrorbookField;
    const QTextCursor cursor = source->textCursor();
    QString sourceText =
        cursor.hasSelection() ? cursor.selection().toPlainText() : exchangePlainText(*source->document());
    // Paragraph separators (U+2029) become CRLF line breaks before the text is handed on.
    sourceText.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
    const QString native = configValue(kCfgNativeLanguage).toLower(),
                  target = configValue(kCfgTargetLanguage).toLower();
    // The page is translated from the target language into the native one, and the translation
    // editor the other way; with native "en" and target "fr", page text goes from fr to en.
    const QString from = fromTranslation ? native : target, to = fromTranslation ? target : native;
    // Google is used only when its action is both checked and enabled; otherwise Bing is used.
    const bool google = translatorGoogle->isChecked() && translatorGoogle->isEnabled();
    const TranslationService service = google ? TranslationService::Google : TranslationService::Bing;
    const QString fromCode = serviceLanguageCode(service, from), toCode = serviceLanguageCode(service, to);

    if (m_env.values) {
        m_env.values->setValue(QStringLiteral("translate_source"), sourceText);
        m_env.values->setValue(QStringLiteral("translate_source_comp"),
                               fromTranslation ? QString() : QStringLiteral("mirror"));
        m_env.values->setValue(QStringLiteral("TranslateMethod"),
                               google ? QStringLiteral("google") : QStringLiteral("bing"));
        if (!google) {
            // The language codes are stored only for Bing.
            m_env.values->setValue(QStringLiteral("bingTransFrom"), fromCode);
            m_env.values->setValue(QStringLiteral("bingTransTo"), toCode);
        }
    }
    if (m_env.trayCommand)
        m_env.trayCommand(1, 2); // the tray icon turns while the page works

    // The driver and the PageTranslation are created once; later calls reuse them. If makeWebPage
    // is unset or returns null, a WebEnginePageDriver is used.
    if (!m_translation) {
        if (m_env.makeWebPage)
            m_webPage = m_env.makeWebPage();
        if (!m_webPage) {
            auto driver = std::make_unique<WebEnginePageDriver>();
            // no address that would hand the text on to another site
            driver->setNavigationFilter([](const QUrl &url) { return !url.toString().contains(QLatin1String("&u=")); });
            m_webPage = std::move(driver);
        }
        // The lambda captures the shared clock by value, so the clock lives as long as the lambda
        // and reports milliseconds since it was created.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_translation = new PageTranslation(
            m_webPage.get(), [clock] { return clock->elapsed(); }, this);
        connect(m_translation, &PageTranslation::finished, this, [this](const QString &result) {
            guarded("wb_translate", [this, result] { translationDone(result); });
        });
    }
    // Tells translationDone which editor receives the result.
    m_translateFromPage = !fromTranslation;
    m_translation->start(service, translationSite(google), sourceText, fromCode, toCode);
    // The source text is cleared from the shared values once the translation has started.
    if (m_env.values)
        m_env.values->setValue(QStringLiteral("translate_source"), QString());
    updateTranslateActions();
}

void WorkbookPage::translationTick()
{
    if (m_translation)
        m_translation->tick();
}

void WorkbookPage::translationDone(const QString &result)
{
    // Sends tray code 3 after translate sent code 2, and enables the actions again now that the
    // run is over.
    if (m_env.trayCommand)
        m_env.trayCommand(1, 3);
    updateTranslateActions();
    const QString shown = result.isEmpty() ? text("[Workbook Messages]msgTranslationEmpty") : result;
    const PopupAnswer answer = showPopup(window(), shown, 500, 500, PopupKind::CopyPasteText);
    // An empty result shows a message, and even a Paste answer then inserts nothing.
    if (answer != PopupAnswer::Paste || result.isEmpty())
        return;
    if (m_translateFromPage) {
        // Text from the page goes to the translation editor, which is opened first if it is
        // closed; text from the translation goes to the page.
        if (!translationEditorOpen())
            toggleTranslationEditor();
        bookField->setFocus();
        bookField->paste();
    } else {
        mirrorbookField->setFocus();
        mirrorbookField->paste();
    }
}

} // namespace verbo
