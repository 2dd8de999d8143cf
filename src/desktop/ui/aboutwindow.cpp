#include "desktop/ui/aboutwindow.h"

#include "core/localisation.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace verbo {

QString AboutWindow::legalNotice()
{
    return QStringLiteral(
        "Verbosaurian is a vocabulary trainer for learners of foreign languages.\n\n"
        "Copyright \u00A9 the Verbosaurian developers. All rights reserved.\n\n"
        "This program is provided \"as is\", without warranty of any kind, express or implied, "
        "including but not limited to the warranties of merchantability, fitness for a particular "
        "purpose and noninfringement. In no event shall the authors be liable for any claim, damages "
        "or other liability arising from the use of the program.\n\n"
        "Your glossary, notes, workbook pages and learning records stay on your computer. The program "
        "contacts the Verbosaurian server only for news, updates and voice files, and the web sites of "
        "the dictionaries and translation pages you choose.\n\n"
        "Verbosaurian uses Qt, zlib, libgcrypt, pugixml and libmpg123 under their own licences.");
}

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
    icon->setPixmap(QPixmap(QStringLiteral(":/images/icons/verbosaurian-48.png")));
    top->addWidget(icon);
    auto *titles = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("Verbosaurian"), clientArea());
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.7);
    big.setBold(true);
    name->setFont(big);
    titles->addWidget(name);
    m_labelVersion = new QLabel(clientArea());
    m_labelVersion->setObjectName(QStringLiteral("labelVersion"));
    titles->addWidget(m_labelVersion);
    top->addLayout(titles, 1);
    layout->addLayout(top);

    m_link = new QLabel(clientArea());
    m_link->setObjectName(QStringLiteral("shapeLink"));
    m_link->setTextFormat(Qt::RichText);
    m_link->setText(QStringLiteral("<a style=\"color:#9fd7ff\" href=\"%1\">%1</a>").arg(webAddress.toHtmlEscaped()));
    connect(m_link, &QLabel::linkActivated, this, [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(m_link);

    m_richNote = new QTextEdit(clientArea());
    m_richNote->setObjectName(QStringLiteral("richNote"));
    m_richNote->setReadOnly(true);
    m_richNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_richNote->setPlainText(legalNotice());
    QTextCursor all(m_richNote->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    m_richNote->setWordWrapMode(QTextOption::WordWrap);
    // No caret in the notice, whatever the learner clicks or types.
    m_richNote->setCursorWidth(0);
    m_richNote->installEventFilter(this);
    layout->addWidget(m_richNote, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), clientArea());
    m_ok->setObjectName(QStringLiteral("buttonOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    retranslateUi();
}

void AboutWindow::retranslateUi()
{
    setCaption(localText(QStringLiteral("[Tray Popup Menu]menuTray_About_Caption")));
    m_labelVersion->setText(QStringLiteral("version ") + m_version);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_richNote && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress))
        m_richNote->setCursorWidth(0);
    return ToolWindow::eventFilter(watched, event);
}

} // namespace verbo
