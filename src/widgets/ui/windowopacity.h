// Whole-window opacity (fades of pop-ups and alerts, the see-through console). Only some
// window systems can do it: on Wayland a program may not set it at all, and Qt then warns at
// every step of a fade. There the window is simply shown opaque.
#pragma once

class QWidget;

namespace verbo {

// True when the window system takes a window's opacity.
bool windowOpacityWorks();
// Sets window's opacity (0..1) where that works; elsewhere does nothing.
void setWindowAlpha(QWidget *window, double opacity);

} // namespace verbo
