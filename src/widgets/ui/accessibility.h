// Accessibility of the controls the program paints itself: a role, a name and a press action
// for assistive technologies (screen readers, on-screen keyboards, test drivers).
#pragma once

#include <QAccessible>
#include <QEvent>
#include <QString>

#include <functional>

class QWidget;

namespace verbo {

// The event a control receives when an assistive technology presses it. A control (or an
// event filter on it) that accepts the event has done the press itself; otherwise the
// press is a left click in the middle of the control.
inline const QEvent::Type kAccessiblePress = QEvent::Type(QEvent::User + 0x2a11);

// Gives widget the accessible role and name (a button, a check box, a page tab...); the name
// may be set again at any time, as texts change with the interface language.
void setAccessibleControl(QWidget *widget, QAccessible::Role role, const QString &name);

// Buttons that show only a picture are named by their tool tips, in every window of the
// program (installed once on the application).
void nameButtonsByToolTips();

// Checked or not, for controls made with the role CheckBox or a toggling button.
void setAccessibleChecked(QWidget *widget, bool checked);

// An invisible stand-in over a painted control (a caption button drawn in the title bar, an
// entry of a painted menu): it takes no mouse and draws nothing, and is only there to be
// found and pressed by assistive technologies. The press goes to onPress.
QWidget *addAccessibleStandIn(QWidget *parent, const QString &objectName, QAccessible::Role role, const QString &name,
                              std::function<void()> onPress);

} // namespace verbo
