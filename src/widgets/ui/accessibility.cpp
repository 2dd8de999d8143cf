/*
 * Exposes painted parts of the interface to assistive tools. setAccessibleControl stores a role in
 * a dynamic property, and a factory installed on its first call builds a PaintedControl for any
 * widget that carries one. That interface reports a checked state kept by setAccessibleChecked,
 * finds a name, and offers one press action. The press is first sent to the widget as a
 * kAccessiblePress event; only if the widget does not accept it does a mouse click reach the
 * widget's centre. StandIn widgets carry a role for something painted and run a callback on the
 * press. ToolTipNamer, installed by nameButtonsByToolTips, names unlabelled controls from their
 * tool tips.
 */
#include "widgets/ui/accessibility.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace verbo {

namespace {

const char *const kRoleProperty = "verboAccessibleRole";
const char *const kCheckedProperty = "verboAccessibleChecked";

void clickCentre(QWidget *w)
{
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // The release carries NoButton as the buttons still held, as after a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

class PaintedControl : public QAccessibleWidget {
public:
    PaintedControl(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant checked = widget()->property(kCheckedProperty);
        // A widget never passed to setAccessibleChecked is not reported as checkable at all.
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        return s;
    }

    // The name given to the control; else the text of a label, else its tool tip.
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            if (auto *label = qobject_cast<QLabel *>(widget()))
                s = label->text();
            if (s.isEmpty())
                s = widget()->toolTip();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        // A disabled control offers no action, and doAction checks again because the state can
        // change in between.
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() || !widget()->isEnabled())
            return;
        // Guarded, because handling the event may delete the widget before the click fallback.
        QPointer<QWidget> w = widget();
        QEvent press(kAccessiblePress);
        // A QEvent starts out accepted; clearing it lets the test below tell whether any handler
        // took the press.
        press.setAccepted(false);
        QCoreApplication::sendEvent(w, &press);
        if (w && !press.isAccepted())
            clickCentre(w);
    }
};

QAccessibleInterface *paintedControlFactory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    // Widgets without the role property get nullptr, so the interface comes from elsewhere.
    const QVariant role = w->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new PaintedControl(w, QAccessible::Role(role.toInt()));
}

// An invisible widget that carries the accessible control of something painted.
class StandIn : public QWidget {
public:
    StandIn(QWidget *parent, std::function<void()> onPress) : QWidget(parent), m_onPress(std::move(onPress))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == kAccessiblePress) {
            event->accept();
            if (m_onPress)
                m_onPress();
            return true;
        }
        return QWidget::event(event);
    }

private:
    std::function<void()> m_onPress;
};

const char *const kNameFromToolTip = "verboNameFromToolTip";

// Names picture-only buttons by their tool tips as the tips are set and change.
class ToolTipNamer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polish also names widgets whose tips were set before the filter was installed.
        if (event->type() == QEvent::ToolTipChange || event->type() == QEvent::Polish) {
            auto *w = qobject_cast<QWidget *>(watched);
            auto *button = qobject_cast<QAbstractButton *>(watched);
            // picture buttons, and boxes whose label is only their tool tip
            const bool unlabelled =
                button ? button->text().isEmpty()
                       : qobject_cast<QComboBox *>(watched) || qobject_cast<QAbstractSpinBox *>(watched);
            // Only an empty name, or one this filter set from an earlier tip, is replaced, so
            // names set by code stay untouched.
            if (w && unlabelled && !w->toolTip().isEmpty() &&
                (w->accessibleName().isEmpty() || w->accessibleName() == w->property(kNameFromToolTip).toString())) {
                w->setProperty(kNameFromToolTip, w->toolTip());
                w->setAccessibleName(w->toolTip());
            }
        }
        // Never consumes the event; the widget still handles it normally.
        return false;
    }
};

} // namespace

void setAccessibleControl(QWidget *widget, QAccessible::Role role, const QString &name)
{
    // Installs the factory once, on the first call, before any role is stored.
    static const bool installed = [] {
        QAccessible::installFactory(paintedControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (!widget)
        return;
    widget->setAccessibleName(name);
    // The name is updated on every call; with an unchanged role, the existing interface is kept.
    if (widget->property(kRoleProperty).toInt() == int(role))
        return;
    // an interface made for the widget before it had its role is made again
    QAccessibleInterface *before = QAccessible::queryAccessibleInterface(widget);
    widget->setProperty(kRoleProperty, int(role));
    // Deleting an interface of the wrong role makes the next query go back through the factory,
    // which builds a PaintedControl.
    if (before && before->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
}

void nameButtonsByToolTips()
{
    // Parented to the application, so it is deleted with it; the guard then reads null and a later
    // call installs a new filter.
    static QPointer<ToolTipNamer> namer;
    if (!namer && qApp) {
        namer = new ToolTipNamer(qApp);
        qApp->installEventFilter(namer);
    }
}

void setAccessibleChecked(QWidget *widget, bool checked)
{
    if (!widget)
        return;
    const QVariant before = widget->property(kCheckedProperty);
    widget->setProperty(kCheckedProperty, checked);
    // The property is always stored, but a state change is only announced when the value differs,
    // or when this is the first call for the widget.
    if (before.isValid() && before.toBool() == checked)
        return;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QWidget *addAccessibleStandIn(QWidget *parent, const QString &objectName, QAccessible::Role role, const QString &name,
                              std::function<void()> onPress)
{
    // The parent takes ownership; the returned widget carries the role and name, and the callback
    // runs on the accessible press.
    auto *standIn = new StandIn(parent, std::move(onPress));
    standIn->setObjectName(objectName);
    setAccessibleControl(standIn, role, name);
    return standIn;
}

} // namespace verbo
