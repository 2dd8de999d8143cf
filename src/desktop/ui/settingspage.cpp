/*
 * Provides the shared frame of the option pages: a heading, a separator line, and a body layout
 * with a stretch below it. It also offers helpers that create named controls and look up localised
 * texts in the page's section. Subclasses create their controls with the helpers, add them to
 * body() and fill them in loadFrame.
 */
#include "desktop/ui/settingspage.h"

#include "core/localisation.h"
#include "widgets/ui/framededit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace verbo {

QLabel *preferencesHeading(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont f = label->font();
    // The heading is 1.35 times the label's current point size; for example, 9 pt becomes 12.15
    // pt.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

SettingsPage::SettingsPage(PreferencesEnvironment &env, const QString &objectName, const char *section, QWidget *parent)
    : QWidget(parent), m_env(env), m_section(section)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(10);
    m_heading = preferencesHeading(this, QStringLiteral("labelHeading"));
    layout->addWidget(m_heading);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255,255,255,60);"));
    layout->addWidget(line);
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    layout->addLayout(m_body);
    // The stretch after the body keeps the controls at the top of the page.
    layout->addStretch(1);
}

// The add helpers only create, name and parent the control; the caller places it in body() or in
// another layout.
QLabel *SettingsPage::addLabel(const QString &name, bool wrap)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(wrap);
    return label;
}

QCheckBox *SettingsPage::addCheckBox(const QString &name)
{
    auto *box = new QCheckBox(this);
    box->setObjectName(name);
    return box;
}

QRadioButton *SettingsPage::addRadio(const QString &name)
{
    auto *button = new QRadioButton(this);
    button->setObjectName(name);
    return button;
}

QLineEdit *SettingsPage::framedEdit(const QString &name, int maxLength, QWidget **frame)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setMinimumHeight(24);
    auto *wrapped = new FramedEdit(this);
    wrapped->setObjectName(name + QStringLiteral("Frame"));
    wrapped->setEdit(edit);
    wrapped->setMinimumHeight(27);
    *frame = wrapped;
    return edit;
}

// Joins the section and the key, e.g. "[Options Startup]" + "labelStartup_Caption".
QString SettingsPage::text(const char *key) const { return localText(QLatin1String(m_section) + QLatin1String(key)); }

} // namespace verbo
