// The voice options: voice files from the voice server, two installed speech voices with
// their tests, or no pronunciation.
#pragma once

#include "desktop/ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace verbo {

class ServerAddressEdit;
class SkinButton;

class VoiceSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit VoiceSettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;

    // The voice test popup with the text of a voice list.
    void testVoice(QComboBox *list);

    QRadioButton *rbOnline = nullptr;
    QRadioButton *rbSAPI = nullptr;
    QRadioButton *rbNone = nullptr;
    QCheckBox *cbAutoDownload = nullptr;
    QComboBox *combo1stvoice = nullptr;
    QComboBox *combo2ndvoice = nullptr;
    SkinButton *butTest1 = nullptr;
    SkinButton *butTest2 = nullptr;
    QLabel *labelNoVoices = nullptr;
    // The voice server (empty: the built-in one); Done stores it.
    ServerAddressEdit *editVoiceServer = nullptr;

private:
    QLabel *m_labelSupported = nullptr;
    QLabel *m_labelFirst = nullptr;
    QLabel *m_labelSecond = nullptr;
};

} // namespace verbo
