// The user command options: four titles and paths offered in the OSD menu, each with a
// button that runs it and one that picks a file.
#pragma once

#include "desktop/usercommand.h"
#include "desktop/ui/settingspage.h"

#include <array>

class QLabel;
class QLineEdit;

namespace verbo {

class TKtSkinButton;

class TfrmZefConfig_usercmd : public TfrmZefConfigFrame {
    Q_OBJECT
public:
    explicit TfrmZefConfig_usercmd(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    // Runs the row's path; "Path is not correct!" when it cannot be opened.
    void execute(int row);
    // Puts a file chosen in the open dialog into the row's path.
    void chooseFile(int row);

    std::array<QLineEdit *, kUserCommandCount> inputuc{};
    std::array<QLineEdit *, kUserCommandCount> inputup{};
    std::array<TKtSkinButton *, kUserCommandCount> butExec{};
    std::array<TKtSkinButton *, kUserCommandCount> butOpen{};

private:
    UserCommands rows() const;
    void show(const UserCommands &commands);

    QLabel *m_labelTitleAndPath = nullptr;
};

} // namespace verbo
