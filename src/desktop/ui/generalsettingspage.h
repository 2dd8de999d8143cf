// The general options: the learner's name, native, target and interface language. A new
// interface language is previewed in the preferences at once.
#pragma once

#include "desktop/preferencerules.h"
#include "desktop/ui/settingspage.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace verbo {

class GeneralSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit GeneralSettingsPage(PreferencesEnvironment &env, QWidget *parent = nullptr);

    void loadFrame(bool captionsOnly) override;
    void saveFrame() override;
    // One tick of the 500 ms timer: the warnings beside empty fields blink.
    void blinkWarnings();

    // The code of the chosen item of a language list; "" when none.
    static QString chosenCode(const QComboBox *combo);

    QLineEdit *editusername = nullptr;
    QComboBox *comboOwnlang = nullptr;
    QComboBox *comboTargetlang = nullptr;
    QComboBox *comboGUIlang = nullptr;
    QLabel *imageOwnlang = nullptr;
    QLabel *imageTargetlang = nullptr;
    QLabel *imageGUIlang = nullptr;
    QLabel *warningName = nullptr;
    QLabel *warningOwnlang = nullptr;
    QLabel *warningTargetlang = nullptr;

Q_SIGNALS:
    // The learner picked another interface language (not while the page loads).
    void interfaceLanguagePicked(const QString &code);

private:
    void fill(QComboBox *combo, const std::vector<LanguageChoice> &choices);
    void select(QComboBox *combo, QLabel *flag, const std::vector<LanguageChoice> &choices, const QString &code);
    void hideFilledWarnings();
    void showFlag(QComboBox *combo, QLabel *flag);

    QLabel *m_labelName = nullptr;
    QLabel *m_labelNative = nullptr;
    QLabel *m_labelTarget = nullptr;
    QLabel *m_labelInterface = nullptr;
    std::vector<LanguageChoice> m_languages;
    std::vector<LanguageChoice> m_interfaceLanguages;
    bool m_loading = false;
    bool m_blinkOn = false;
};

} // namespace verbo
