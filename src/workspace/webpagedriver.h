// A web page driven by the program without being shown: loading an address, running a
// script on the page with values handed in JSON-encoded, and reading what the page holds.
// The workbook's translation and the online dictionaries work through it; the program's
// driver is a hidden browser page (platform/webenginepagedriver.h), tests use fakes.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace verbo {

class WebPageDriver : public QObject {
    Q_OBJECT
public:
    using ScriptDone = std::function<void(const QVariant &result)>;

    explicit WebPageDriver(QObject *parent = nullptr) : QObject(parent) {}
    ~WebPageDriver() override = default;

    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    // Runs script as the body of a function of one parameter, args, which holds values;
    // done gets what the function returns (an invalid value when the page is gone).
    virtual void runScript(const QString &script, const QJsonArray &values, ScriptDone done = {}) = 0;

    // Helpers built on runScript.
    // Sets the value of the element with the id (nothing when there is none).
    void setElementValue(const QString &id, const QString &value, ScriptDone done = {});
    // The inner text of the element with the id ("" when there is none); for text boxes
    // their value when the inner text is empty.
    void readElementText(const QString &id, ScriptDone done);
    // Clicks the element with the id.
    void clickElement(const QString &id, ScriptDone done = {});

    // The JavaScript that calls script with values as its args (JSON-encoded, so no value
    // can change what the script does).
    static QString wrapScript(const QString &script, const QJsonArray &values);

Q_SIGNALS:
    // A page (or a frame of it) finished loading.
    void loadFinished(bool ok);
};

} // namespace verbo
