// The start-up options (start at login, news and updates) and the tray options (what a
// left click on the tray icon opens).
#pragma once

#include "desktop/preferencerules.h"
#include "desktop/ui/settingspage.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace verbo {

class StartupSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit StartupSettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    QCheckBox *cbWinStart = nullptr;
    QCheckBox *cbAutoUpdateCheck = nullptr;
};

class TraySettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit TraySettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    std::array<QRadioButton *, kTrayClickCount> rbKey{};

private:
    QLabel *m_labelLeftClick = nullptr;
    QButtonGroup *m_group = nullptr;
};

} // namespace verbo
