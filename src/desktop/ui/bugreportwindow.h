// The bug report window: the report of an unexpected error in an editor the learner may
// change, and three ways on: send it to the support by e-mail, carry on, or end the program.
#pragma once

#include "widgets/ui/toolwindow.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace verbo {

class BugReportWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Environment {
        QString versionText;
        // Hands a message to the desktop's mail client (its compose window shows).
        std::function<void(const QString &to, const QString &subject, const QString &body)> sendMail;
        // Ends the program at once (after the data already being written is on disk).
        std::function<void()> terminate;
        // The label above the report (the error of this run, or a crash of the last one).
        QString headingKey = QStringLiteral("[Common Bug Report]labelErrorOccured_Caption");
    };

    BugReportWindow(Environment env, const QString &report, QWidget *owner = nullptr);

    void buttonSendClick();
    void buttonCancelClick();
    void buttonTerminateClick();
    void retranslateUi() override;

    QLabel *msgText = nullptr;
    QPlainTextEdit *textRich = nullptr;
    QPushButton *buttonTerminate = nullptr;
    QPushButton *buttonSend = nullptr;
    QPushButton *buttonCancel = nullptr;

private:
    Environment m_env;
};

} // namespace verbo
