/*
 * Builds a tool button that triggers the given say action; with voices, it also gets a menu of the
 * two voice actions, opened from its arrow while a click still triggers the action.
 */
#include "workspace/ui/speakerbutton.h"

#include "speech/platform/voiceslots.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace verbo {

QToolButton *makeSpeakerButton(QWidget *parent, QAction *say, VoiceSlots *voices, const char *objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setDefaultAction(say);
    button->setIconSize(QSize(24, 24));
    if (voices) {
        auto *menu = new QMenu(button);
        menu->addAction(voices->voice0());
        menu->addAction(voices->voice1());
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return button;
}

} // namespace verbo
