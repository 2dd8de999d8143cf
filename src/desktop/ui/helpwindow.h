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

    // helpDir holds help_glossary.htm; anchor is "#chapter" or "" for the top.
    HelpWindow(const QString &helpDir, const QString &anchor, QWidget *owner = nullptr);

    void showAnchor(const QString &anchor);
    QTextBrowser *browser() const { return m_browser; }
    QMenu *contentsMenu() const { return m_menu; }
    void retranslateUi() override;

private:
    void buildMenu();

    QString m_page;
    QTextBrowser *m_browser = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace verbo
