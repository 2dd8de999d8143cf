// The about window: version, web site and the legal notice.
#pragma once

#include "widgets/ui/toolwindow.h"

#include <functional>

class QLabel;
class QTextEdit;
class QPushButton;

namespace verbo {

class AboutWindow : public ToolWindow {
    Q_OBJECT
public:
    AboutWindow(const QString &versionText, const QString &webAddress, QWidget *owner = nullptr);

    static QString legalNotice();
    // What a click on the version label does (the developers' console, where it exists).
    void setVersionClick(std::function<void()> click) { m_versionClick = std::move(click); }
    void retranslateUi() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_version;
    QLabel *m_labelVersion = nullptr;
    QLabel *m_link = nullptr;
    QTextEdit *m_richNote = nullptr;
    QPushButton *m_ok = nullptr;
    std::function<void()> m_versionClick;
};

} // namespace verbo
