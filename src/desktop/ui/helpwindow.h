// The help window: the user manual with a table of contents on the right mouse button.
#pragma once

#include "widgets/toolwindowhooks.h"
#include "widgets/ui/toolwindow.h"

class QMenu;
class QTextBrowser;

namespace verbo {

class HelpWindow : public ToolWindow, public ToolWindowHooks {
    Q_OBJECT
public:
    // The chapters of the table of contents, in menu order.
    static const QStringList &chapters();

    // helpDir holds the manual's pages (one per language, see helpPageName); the page of
    // the interface language is shown, English where that one is missing. anchor is "#chapter" or "" for the top.
    HelpWindow(const QString &helpDir, const QString &anchor, QWidget *owner = nullptr);

    void showAnchor(const QString &anchor);
    QString page() const { return m_page; }
    QTextBrowser *browser() const { return m_browser; }
    QMenu *contentsMenu() const { return m_menu; }
    void retranslateUi() override;

private:
    void buildMenu();
    QString localisedPage() const;

    QString m_helpDir;
    QString m_page;
    QTextBrowser *m_browser = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace verbo
