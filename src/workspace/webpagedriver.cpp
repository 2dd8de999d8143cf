/*
 * Builds the page helpers as short JavaScript bodies handed to the subclass's runScript. Ids and
 * values go in through args rather than into the script text. wrapScript turns a body into a
 * function that is called at once with the JSON array.
 */
#include "workspace/webpagedriver.h"

#include <QJsonDocument>

namespace verbo {

QString WebPageDriver::wrapScript(const QString &script, const QJsonArray &values)
{
    // For values ["a", "b\"c"], the result ends in })(["a","b\"c"]); JSON escaping keeps a quote
    // inside a value as data.
    const QString json = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function (args) {\n") + script + QStringLiteral("\n})(") + json + QStringLiteral(");");
}

void WebPageDriver::setElementValue(const QString &id, const QString &value, ScriptDone done)
{
    // Setting value alone fires no events. Dispatching bubbling input and change events lets the
    // page's listeners react as if the value had been typed.
    runScript(QStringLiteral("var e = document.getElementById(args[0]);"
                             "if (!e) return false;"
                             "e.value = args[1];"
                             "e.dispatchEvent(new Event('input', {bubbles: true}));"
                             "e.dispatchEvent(new Event('change', {bubbles: true}));"
                             "return true;"),
              QJsonArray{id, value}, std::move(done));
}

void WebPageDriver::readElementText(const QString &id, ScriptDone done)
{
    // innerText is empty for input fields, so a string value is returned when there is no text.
    runScript(QStringLiteral("var e = document.getElementById(args[0]);"
                             "if (!e) return '';"
                             "var t = e.innerText || '';"
                             "if (!t && typeof e.value === 'string') t = e.value;"
                             "return t;"),
              QJsonArray{id}, std::move(done));
}

void WebPageDriver::clickElement(const QString &id, ScriptDone done)
{
    // Returns false when no element has the id, so done can tell a missing element from a click.
    runScript(QStringLiteral("var e = document.getElementById(args[0]);"
                             "if (!e) return false;"
                             "e.click();"
                             "return true;"),
              QJsonArray{id}, std::move(done));
}

} // namespace verbo
