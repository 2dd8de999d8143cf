// The speaker button of the workspace's toolbars: the pronounce action with the voice
// choice items in its drop-down menu when the program has voices.
#pragma once

class QAction;
class QToolButton;
class QWidget;

namespace verbo {

class VoiceSlots;

QToolButton *makeSpeakerButton(QWidget *parent, QAction *say, VoiceSlots *voices, const char *objectName);

} // namespace verbo
