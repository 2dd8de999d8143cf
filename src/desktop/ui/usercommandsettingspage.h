// The user command options: four titles and paths offered in the OSD menu, each with a
// button that runs it and one that picks a file.
#pragma once

#include "desktop/ui/settingspage.h"
#include "desktop/usercommand.h"

#include <array>

class QLabel;
class QLineEdit;

namespace verbo {

class SkinButton;

class UserCommandSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit UserCommandSettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    // Runs the row's path; "Path is not correct!" when it cannot be opened.
    void execute(int row);
    // Puts a file chosen in the open dialog into the row's path.
    void chooseFile(int row);

    std::array<QLineEdit *, kUserCommandCount> inputuc{};
    std::array<QLineEdit *, kUserCommandCount> inputup{};
    std::array<SkinButton *, kUserCommandCount> butExec{};
    std::array<SkinButton *, kUserCommandCount> butOpen{};

private:
    UserCommands rows() const;
    void show(const UserCommands &commands);

    QLabel *m_labelTitleAndPath = nullptr;
};

} // namespace verbo
