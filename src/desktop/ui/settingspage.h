// The common part of the option pages: a heading, the page's controls below it, and the
// two operations every page offers (load and save).
#pragma once

#include "desktop/ui/preferencesenvironment.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace verbo {

class Config;

// The title of a page of the preferences: large, bold and white.
QLabel *preferencesHeading(QWidget *parent, const QString &objectName);

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // section: the language file section of the page's texts, e.g. "[Options Voices]".
    SettingsPage(PreferencesEnvironment &env, const QString &objectName, const char *section,
                 QWidget *parent = nullptr);

    // Sets the captions and, unless captionsOnly, fills the controls from the configuration.
    virtual void loadFrame(bool captionsOnly) = 0;
    // Writes the controls into the configuration.
    virtual void saveFrame() = 0;
    // The page's title in large bold letters.
    QLabel *heading() const { return m_heading; }

protected:
    Config &config() const { return *m_env.config; }
    // The localised text of key in the page's section.
    QString text(const char *key) const;
    // The page's controls go here, below the heading.
    QVBoxLayout *body() const { return m_body; }
    // Controls with their object names, parented to this page.
    QLabel *addLabel(const QString &name, bool wrap = false);
    QCheckBox *addCheckBox(const QString &name);
    QRadioButton *addRadio(const QString &name);
    // A line edit inside the skin's edit frame; frame is the widget to lay out.
    QLineEdit *framedEdit(const QString &name, int maxLength, QWidget **frame);

    PreferencesEnvironment &m_env;

private:
    const char *m_section;
    QLabel *m_heading;
    QVBoxLayout *m_body;
};

} // namespace verbo
