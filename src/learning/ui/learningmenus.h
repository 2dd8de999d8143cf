// Drop-down menus of the learning windows (voice slots, settings) in the look of the other
// skinned menus of the program.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace verbo {

// A new menu owned by parent, drawn like the grid's menus.
QMenu *newSkinnedMenu(QWidget *parent, const char *objectName = nullptr);
// The voice-slot drop-down of a speaker button: a skinned menu with the actions that are
// set, or null when there are none.
QMenu *newVoiceMenu(QWidget *parent, const QList<QAction *> &voices);
// The look of tool buttons on the dark pages of the Learning Centre (for a style sheet of
// the toolbar that holds them): a light glyph, a soft glow on hover, sunk while pressed
// or while their drop-down is open.
QString darkToolButtonStyle();

} // namespace verbo
