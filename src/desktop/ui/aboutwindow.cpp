/*
 * Builds the about window: icon and program name, a version line, a clickable web address, a
 * read-only centred legal notice and an OK button. The constructor lays out the widgets and then
 * calls retranslateUi, which sets every localised text and can run again when the language
 * changes. An event filter keeps the notice's caret hidden and passes releases on the version
 * label to an optional callback.
 */
#include "desktop/ui/aboutwindow.h"

#include "core/localisation.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace verbo {

// Static, so the notice's localised text can be fetched without opening the window.
QString AboutWindow::legalNotice() { return localText(QStringLiteral("[About Window]richNote_Text")); }

AboutWindow::AboutWindow(const QString &versionText, const QString &webAddress, QWidget *owner)
    : ToolWindow(owner), m_version(versionText)
{
    setObjectName(QStringLiteral("wndZefAbout"));
    resize(434, 400);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(16, 12, 16, 10);
    layout->setSpacing(8);

    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(clientArea());
    // drawn down from the large icon, so that it stays sharp at any scale factor
    icon->setPixmap(QIcon(QStringLiteral(":/images/icons/verbosaurian-256.png")).pixmap(48, 48));
    top->addWidget(icon);
    auto *titles = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("Verbosaurian"), clientArea());
    QFont big = name->font();
    // 1.7 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.7);
    big.setBold(true);
    name->setFont(big);
    titles->addWidget(name);
    m_labelVersion = new QLabel(clientArea());
    m_labelVersion->setObjectName(QStringLiteral("labelVersion"));
    // Lets mouse releases on the label reach eventFilter, which calls the version click.
    m_labelVersion->installEventFilter(this);
    titles->addWidget(m_labelVersion);
    top->addLayout(titles, 1);
    layout->addLayout(top);

    m_link = new QLabel(clientArea());
    m_link->setObjectName(QStringLiteral("shapeLink"));
    m_link->setTextFormat(Qt::RichText);
    // The address is HTML-escaped and fills %1 twice, as both the link target and the shown text.
    m_link->setText(QStringLiteral("<a style=\"color:#9fd7ff\" href=\"%1\">%1</a>").arg(webAddress.toHtmlEscaped()));
    // The link opens in the desktop's default handler for its URL.
    connect(m_link, &QLabel::linkActivated, this, [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(m_link);

    m_richNote = new QTextEdit(clientArea());
    m_richNote->setObjectName(QStringLiteral("richNote"));
    m_richNote->setReadOnly(true);
    m_richNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_richNote->setWordWrapMode(QTextOption::WordWrap);
    // No caret in the notice, whatever the learner clicks or types.
    m_richNote->setCursorWidth(0);
    // Lets focus and key events reach eventFilter, which sets the caret width to zero again each
    // time.
    m_richNote->installEventFilter(this);
    layout->addWidget(m_richNote, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(clientArea());
    m_ok->setObjectName(QStringLiteral("buttonOK"));
    m_ok->setDefault(true);
    setDialogKeys(true);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    retranslateUi();
}

void AboutWindow::retranslateUi()
{
    setCaption(localText(QStringLiteral("[Tray Popup Menu]menuTray_About_Caption")));
    // %s is replaced by the version text given to the constructor; for example, "Version %s" with
    // "2.0" reads "Version 2.0".
    m_labelVersion->setText(
        localText(QStringLiteral("[About Window]labelVersion_Caption")).replace(QLatin1String("%s"), m_version));
    m_ok->setText(localText(QStringLiteral("[About Window]buttonOK_Caption")));
    // setPlainText drops all block formats, so the centring has to be merged in again after every
    // retranslation.
    m_richNote->setPlainText(legalNotice());
    QTextCursor all(m_richNote->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_richNote && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress))
        m_richNote->setCursorWidth(0);
    // Acts only on releases, and only when a click callback is set.
    if (watched == m_labelVersion && event->type() == QEvent::MouseButtonRelease && m_versionClick)
        m_versionClick();
    // The event is always passed on to the base filter, never consumed here.
    return ToolWindow::eventFilter(watched, event);
}

} // namespace verbo
