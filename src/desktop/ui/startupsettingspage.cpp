/*
 * Implements two option pages on top of SettingsPage. The start-up page binds two check boxes to
 * kCfgRunAtLogin and kCfgReceiveNews. The tray page binds one radio button per kTrayClickCount
 * choice to kCfgTrayLeftClick. Each loadFrame sets the captions and, unless captionsOnly, the
 * controls, and saveFrame writes them back.
 */
#include "desktop/ui/startupsettingspage.h"

#include "core/config.h"
#include "core/localisation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace verbo {

StartupSettingsPage::StartupSettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_startup"), "[Options Startup]", parent)
{
    cbWinStart = addCheckBox(QStringLiteral("cbWinStart"));
    cbAutoUpdateCheck = addCheckBox(QStringLiteral("cbAutoUpdateCheck"));
    body()->addWidget(cbWinStart);
    body()->addWidget(cbAutoUpdateCheck);
}

void StartupSettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelStartup_Caption"));
    cbWinStart->setText(text("labelWinStartup_Caption"));
    cbAutoUpdateCheck->setText(text("labelApplicationStartup_Caption"));
    // When only retranslating, the check boxes keep the state the learner gave them.
    if (captionsOnly)
        return;
    cbWinStart->setChecked(config().configBool(kCfgRunAtLogin));
    cbAutoUpdateCheck->setChecked(config().configBool(kCfgReceiveNews));
}

void StartupSettingsPage::saveFrame()
{
    // A choice made here is the learner's answer: the first start does not ask again.
    if (cbWinStart->isChecked() != config().configBool(kCfgRunAtLogin))
        setAutostartAsked(true);
    config().setConfigBool(kCfgRunAtLogin, cbWinStart->isChecked());
    config().setConfigBool(kCfgReceiveNews, cbAutoUpdateCheck->isChecked());
}

TraySettingsPage::TraySettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_tray"), "[Options Tray options]", parent)
{
    m_labelLeftClick = addLabel(QStringLiteral("labelLeftClick"), true);
    body()->addWidget(m_labelLeftClick);
    m_group = new QButtonGroup(this);
    // Each button's id in the group equals its index, and that index is the value stored.
    for (int i = 0; i < kTrayClickCount; ++i) {
        rbKey[size_t(i)] = addRadio(QStringLiteral("rbKey%1").arg(i));
        m_group->addButton(rbKey[size_t(i)], i);
        body()->addWidget(rbKey[size_t(i)]);
    }
}

void TraySettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelTray_Caption"));
    m_labelLeftClick->setText(text("labelLeftClick_Caption"));
    // Entry 0 has no key, so its caption is the program's name.
    static const char *const keys[kTrayClickCount] = {nullptr,
                                                      "[OSD Menu Window]windowOSDmenu_Caption",
                                                      "[Tray Popup Menu]menuTray_Glossary_Caption",
                                                      "[Tray Popup Menu]menuTray_OnlineDictionaries_Caption",
                                                      "[Tray Popup Menu]menuTray_Flashcards_Caption",
                                                      "[Tray Popup Menu]menuTray_LearningCentre_Caption"};
    for (int i = 0; i < kTrayClickCount; ++i)
        rbKey[size_t(i)]->setText(keys[i] ? localText(QLatin1String(keys[i])) : QStringLiteral("Verbosaurian"));
    if (captionsOnly)
        return;
    const int choice = config().configInt(kCfgTrayLeftClick);
    // A stored value outside 0..kTrayClickCount-1 leaves every button unchecked.
    if (choice >= 0 && choice < kTrayClickCount)
        rbKey[size_t(choice)]->setChecked(true);
}

void TraySettingsPage::saveFrame()
{
    // A stored value that no button stands for stays as it is until one is chosen.
    if (m_group->checkedId() >= 0)
        config().setConfigInt(kCfgTrayLeftClick, m_group->checkedId());
}

} // namespace verbo
