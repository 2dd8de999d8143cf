#include "learning/ui/learnmenus.h"

#include "windows/ui/ktgridmenu.h"

#include <QMenu>

namespace verbo {

QMenu *NewSkinnedMenu(QWidget *parent, const char *objectName)
{
    auto *menu = new QMenu(parent);
    if (objectName)
        menu->setObjectName(QLatin1String(objectName));
    // The style is created after the menu under the same owner, so it outlives the menu.
    auto *style = new TKtGridMenuStyle;
    style->setParent(parent ? static_cast<QObject *>(parent) : menu);
    menu->setStyle(style);
    return menu;
}

QMenu *NewVoiceMenu(QWidget *parent, const QList<QAction *> &voices)
{
    QMenu *menu = nullptr;
    for (QAction *a : voices) {
        if (!a)
            continue;
        if (!menu)
            menu = NewSkinnedMenu(parent, "menuVoices");
        menu->addAction(a);
    }
    return menu;
}

} // namespace verbo
