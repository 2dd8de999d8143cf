// The OSD options: the hotkey that opens the OSD menu, shown as key caps.
#pragma once

#include "desktop/preferencerules.h"
#include "desktop/ui/settingspage.h"

#include <QImage>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTimer;

namespace verbo {

class OsdSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit OsdSettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    // Key caps joined by plus signs ("Ctrl" + "Shift" + "L"); a null image for none.
    static QImage keyCapsPicture(const QStringList &caps);
    // A small picture of the OSD menu.
    static QImage osdPreviewPicture();

    QCheckBox *cbOSDEnabled = nullptr;
    std::array<QRadioButton *, kHotkeyCount> rbKey{};
    QLabel *imageKeys = nullptr;
    QLabel *imageOSD = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showKeys();
    // Says where the hotkey stands: grabbed, bound by the desktop, or to be bound by hand.
    void showHotkeyStatus();

    QLabel *m_labelActiveOnly = nullptr;
    QLabel *m_labelHotkeys = nullptr;
    QLabel *m_labelShortcut = nullptr;
    QTimer *m_statusTimer = nullptr;
    QButtonGroup *m_group = nullptr;
};

} // namespace verbo
