/*
 * Builds menus in the look of the grid's menus. newSkinnedMenu gives a new QMenu a GridMenuStyle,
 * and newVoiceMenu uses it to gather the voice actions that are set. darkToolButtonStyle returns
 * the style sheet text for tool buttons on the dark toolbars.
 */
#include "learning/ui/learningmenus.h"

#include "widgets/ui/gridmenustyle.h"

#include <QMenu>

namespace verbo {

QMenu *newSkinnedMenu(QWidget *parent, const char *objectName)
{
    auto *menu = new QMenu(parent);
    if (objectName)
        menu->setObjectName(QLatin1String(objectName));
    // The style is created after the menu under the same owner, so it outlives the menu.
    auto *style = new GridMenuStyle;
    // Without a parent widget, the menu itself owns the style.
    style->setParent(parent ? static_cast<QObject *>(parent) : menu);
    menu->setStyle(style);
    return menu;
}

QMenu *newVoiceMenu(QWidget *parent, const QList<QAction *> &voices)
{
    // The menu is made only when the first non-null action arrives, so a list of only nulls
    // creates nothing and returns null.
    QMenu *menu = nullptr;
    for (QAction *a : voices) {
        if (!a)
            continue;
        if (!menu)
            menu = newSkinnedMenu(parent, "menuVoices");
        menu->addAction(a);
    }
    return menu;
}

QString darkToolButtonStyle()
{
    return QStringLiteral(
        "QToolButton { color: #d6e4f0; background: transparent; border: 1px solid transparent;"
        " border-radius: 4px; padding: 3px; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 34); border-color: rgba(255, 255, 255, 70); }"
        "QToolButton:pressed, QToolButton:open { background: rgba(0, 0, 0, 70);"
        " border-color: rgba(255, 255, 255, 50); }"
        "QToolButton:disabled { background: transparent; border-color: transparent; }"
        "QToolButton[popupMode=\"1\"] { padding-right: 15px; }"
        "QToolButton::menu-button { width: 14px; border: none; border-left: 1px solid transparent; }"
        "QToolButton::menu-button:hover { border-left-color: rgba(255, 255, 255, 60); }");
}

} // namespace verbo
