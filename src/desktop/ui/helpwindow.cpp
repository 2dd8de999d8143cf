/*
 * Shows the manual in a text browser inside a tool window and offers its chapters on a right-click
 * menu. The page file is chosen by the interface language. retranslateUi reloads the page when
 * that choice changes and relabels the menu, whose actions are built once in chapters() order. The
 * constructor, a menu pick and outside callers all move through showAnchor. showAnchor loads the
 * page only when it is not already shown, then scrolls to a chapter or to the top.
 */
#include "desktop/ui/helpwindow.h"

#include "core/helppages.h"
#include "core/localisation.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace verbo {

const QStringList &HelpWindow::chapters()
{
    // The order must match the captions table in retranslateUi, which labels the actions by
    // position; the first entry is the product's own chapter.
    static const QStringList chapters = {
        QStringLiteral("verbosaurian"), QStringLiteral("glossary"),    QStringLiteral("onlinedictionaries"),
        QStringLiteral("memorize"),     QStringLiteral("workbook"),    QStringLiteral("notes"),
        QStringLiteral("flashcards"),   QStringLiteral("preferences"),
    };
    return chapters;
}

HelpWindow::HelpWindow(const QString &helpDir, const QString &anchor, QWidget *owner) : ToolWindow(owner)
{
    setObjectName(QStringLiteral("wndZefHelp"));
    setCaptionButtons(CaptionButtons{true, true, true, false});
    setDialogKeys(true);
    resize(760, 620);
    m_helpDir = helpDir;
    m_page = localisedPage();

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(clientArea());
    m_browser->setObjectName(QStringLiteral("browserHelp"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    // Relative pictures and links in the page are looked up in the help folder; external links are
    // handed to the desktop's browser.
    m_browser->setSearchPaths({helpDir});
    // The manual is drawn on paper, whatever the frame's colours.
    QPalette pal = m_browser->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, QColor(0x22, 0x22, 0x22));
    m_browser->setPalette(pal);
    m_browser->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up where the right click was, mapped from viewport to screen coordinates.
    connect(m_browser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_browser->viewport()->mapToGlobal(pos)); });
    layout->addWidget(m_browser);

    // The menu has to exist before retranslateUi, which sets its texts.
    buildMenu();
    retranslateUi();
    showAnchor(anchor);
}

void HelpWindow::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("SpTBXHelpPopupMenu"));
    for (const QString &chapter : chapters()) {
        auto *action = m_menu->addAction(QString());
        action->setObjectName(QStringLiteral("help_") + chapter);
        // Each chapter action scrolls the current page to the anchor named after the chapter, such
        // as #glossary.
        connect(action, &QAction::triggered, this, [this, chapter] { showAnchor(QLatin1Char('#') + chapter); });
    }
}

QString HelpWindow::localisedPage() const
{
    // A help folder unpacked by an older build may lack the translated pages.
    const QString page = QDir(m_helpDir).filePath(helpPageName(currentLanguage()));
    return QFile::exists(page) ? page : QDir(m_helpDir).filePath(helpPageName(QStringLiteral("EN")));
}

void HelpWindow::retranslateUi()
{
    const QString page = localisedPage();
    if (page != m_page) {
        m_page = page;
        // Reloads only when a page is already shown, and the new page opens at its top.
        if (!m_browser->source().isEmpty())
            showAnchor(QString());
    }
    setCaption(localText(QStringLiteral("[Help Window]windowHelp_Caption")));
    setStatusText(localText(QStringLiteral("[Help Window]labelRightClick_Caption")));
    m_menu->setTitle(localText(QStringLiteral("[Table Of Contents Menu]menuTableOfContents_Caption")));
    // Indexed like chapters(): the null at index 0 stands for the fixed product name, and the rest
    // are tray-menu caption keys.
    static const char *const captions[] = {nullptr,
                                           "menuTray_Glossary_Caption",
                                           "menuTray_OnlineDictionaries_Caption",
                                           "menuTray_Memorize_Caption",
                                           "menuTray_Workbook_Caption",
                                           "menuTray_Notes_Caption",
                                           "menuTray_Flashcards_Caption",
                                           "menuTray_Options_Caption"};
    const QList<QAction *> actions = m_menu->actions();
    // Stops at the shorter of the action list and the caption table.
    for (int i = 0; i < actions.size() && i < int(std::size(captions)); ++i) {
        const QString text = captions[i] ? localText(QStringLiteral("[Tray Popup Menu]") + QLatin1String(captions[i]))
                                         : QStringLiteral("Verbosaurian");
        actions[i]->setText(QStringLiteral("  ") + text);
    }
}

void HelpWindow::showAnchor(const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(m_page);
    // Skipped when the page is already shown, so a chapter jump only scrolls.
    if (m_browser->source() != url)
        m_browser->setSource(url);
    // Accepts "#chapter" or a bare "chapter"; an empty name scrolls to the top.
    const QString name = anchor.startsWith(QLatin1Char('#')) ? anchor.mid(1) : anchor;
    if (!name.isEmpty())
        m_browser->scrollToAnchor(name);
    else
        m_browser->verticalScrollBar()->setValue(0);
}

} // namespace verbo
