/*
 * Shows a bug report in an editable, fixed-width view with buttons to send it, cancel, or
 * terminate the program. The report's line ends are turned into plain newlines for editing and
 * back to CR LF before sending. Mailing and terminating go through callbacks in the environment,
 * each skipped when empty. Every button ends the window with a modal result: Yes after Send,
 * Cancel for the other two.
 */
#include "desktop/ui/bugreportwindow.h"

#include "core/bugreport.h"
#include "core/localisation.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace verbo {

BugReportWindow::BugReportWindow(Environment env, const QString &report, QWidget *owner)
    : ToolWindow(owner), m_env(std::move(env))
{
    setObjectName(QStringLiteral("wndZefBugs"));
    setCaption(QStringLiteral("Verbosaurian"));
    resize(560, 460);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 10, 12, 10);
    msgText = new QLabel(clientArea());
    msgText->setObjectName(QStringLiteral("msgText"));
    layout->addWidget(msgText);
    textRich = new QPlainTextEdit(clientArea());
    textRich->setObjectName(QStringLiteral("textRich"));
    textRich->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lines are not wrapped, so each line of the report stays on one row.
    textRich->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report's lines end with CR LF; the editor shows them as plain lines.
    QString shown = report;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    textRich->setPlainText(shown);
    layout->addWidget(textRich, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *icon) {
        auto *b = new QPushButton(clientArea());
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setIconSize(QSize(24, 24));
        buttons->addWidget(b);
        return b;
    };
    // Terminate sits alone on the left; the stretch pushes Send and Cancel to the right.
    buttonTerminate = button("buttonTerminate", ":/images/icons/tp_exit.png");
    buttons->addStretch(1);
    buttonSend = button("buttonSend", ":/images/icons/tp_support.png");
    buttonCancel = button("buttonCancel", ":/images/icons/tp_about.png");
    // Cancel is the default button, so Enter neither sends nor terminates.
    buttonCancel->setDefault(true);
    layout->addLayout(buttons);
    connect(buttonTerminate, &QPushButton::clicked, this, &BugReportWindow::buttonTerminateClick);
    connect(buttonSend, &QPushButton::clicked, this, &BugReportWindow::buttonSendClick);
    connect(buttonCancel, &QPushButton::clicked, this, &BugReportWindow::buttonCancelClick);
    setDialogKeys(true);
    retranslateUi();
}

void BugReportWindow::retranslateUi()
{
    // The heading's localisation key comes from the environment, so each caller picks its own
    // heading.
    msgText->setText(localText(m_env.headingKey));
    buttonTerminate->setText(localText(QStringLiteral("[Common Bug Report]buttonTerminate_Hint")));
    // Each tooltip repeats its button's localised text.
    buttonTerminate->setToolTip(buttonTerminate->text());
    buttonSend->setText(localText(QStringLiteral("[Common Bug Report]buttonSubmitBug_Hint")));
    buttonSend->setToolTip(buttonSend->text());
    buttonCancel->setText(localText(QStringLiteral("[Common Bug Report]buttonCancel_Hint")));
    buttonCancel->setToolTip(buttonCancel->text());
}

void BugReportWindow::buttonSendClick()
{
    QString report = textRich->toPlainText();
    // The editor's plain newlines become CR LF again, matching the report's original line ends.
    report.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Makes sure the last line ends too: "a\nb" becomes "a\r\nb\r\n".
    if (!report.endsWith(QLatin1String("\r\n")))
        report += QLatin1String("\r\n");
    // Without a sendMail callback nothing is sent, but the result is still Yes.
    if (m_env.sendMail)
        m_env.sendMail(QLatin1String(kSupportAddress), bugMailSubject(m_env.versionText), bugMailBody(report));
    setModalResult(PopupAnswer::Yes);
}

void BugReportWindow::buttonCancelClick() { setModalResult(PopupAnswer::Cancel); }

void BugReportWindow::buttonTerminateClick()
{
    // The terminate callback runs first; if it returns, the window closes with Cancel.
    if (m_env.terminate)
        m_env.terminate();
    setModalResult(PopupAnswer::Cancel);
}

} // namespace verbo
