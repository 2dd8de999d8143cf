/*
 * Builds the voice options page with three exclusive modes: voice files from a server, installed
 * voices, or no pronunciation. The constructor lays out each mode's radio button followed by its
 * indented controls. loadFrame refreshes the captions and, unless captionsOnly is set, fills both
 * voice lists from the environment and restores the stored choice through loadVoiceSelection.
 * saveFrame resets the controls of the modes not chosen before saveVoiceSelection stores them.
 * Signal connections keep controls and mode in step: picking a voice selects installed voices,
 * ticking automatic download selects voice files, and clicking voice files ticks automatic
 * download.
 */
#include "desktop/ui/voicesettingspage.h"

#include "core/config.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "desktop/preferencerules.h"
#include "desktop/ui/serveraddressedit.h"
#include "speech/voiceservice.h"
#include "widgets/popupkind.h"
#include "widgets/skin.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/skinbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace verbo {

VoiceSettingsPage::VoiceSettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_voice"), "[Options Voices]", parent)
{
    // The button group makes the three radios exclusive, and its ids are the VoiceSelection modes.
    auto *group = new QButtonGroup(this);
    rbOnline = addRadio(QStringLiteral("rbOnline"));
    rbSAPI = addRadio(QStringLiteral("rbSAPI"));
    rbNone = addRadio(QStringLiteral("rbNone"));
    group->addButton(rbOnline, VoiceSelection::Online);
    group->addButton(rbSAPI, VoiceSelection::Installed);
    group->addButton(rbNone, VoiceSelection::None);

    // Voice files: the languages the server speaks, and the automatic download.
    body()->addWidget(rbOnline);
    auto *online = new QHBoxLayout;
    // The 24-pixel left margin indents a mode's controls under its radio button; the same margin
    // is used for each mode.
    online->setContentsMargins(24, 0, 0, 0);
    m_labelSupported = addLabel(QStringLiteral("labelSupportedLanguages"));
    online->addWidget(m_labelSupported);
    const std::vector<LanguageList> languages = loadLanguageList();
    // Four fixed language codes get a flag, and each flag's image and tooltip are looked up in the
    // loaded language list.
    for (const char *code : {"EN", "ES", "FR", "DE"}) {
        auto *flag = addLabel(QStringLiteral("imageFlag") + QLatin1String(code));
        flag->setPixmap(QPixmap(flagImagePath(flagIndex(languages, QLatin1String(code)))));
        flag->setToolTip(languageName(languages, QLatin1String(code)));
        online->addWidget(flag);
    }
    online->addStretch(1);
    body()->addLayout(online);
    cbAutoDownload = addCheckBox(QStringLiteral("cbAutoDownload"));
    auto *download = new QHBoxLayout;
    download->setContentsMargins(24, 0, 0, 6);
    download->addWidget(cbAutoDownload);
    body()->addLayout(download);
    editVoiceServer =
        new ServerAddressEdit(QStringLiteral("editVoiceServer"), QLatin1String(kDefaultVoiceServerUrl), this);
    editVoiceServer->setContentsMargins(24, 0, 0, 6);
    body()->addWidget(editVoiceServer);

    // Installed voices: two lists, each with its test button.
    body()->addWidget(rbSAPI);
    auto *lists = new QGridLayout;
    lists->setContentsMargins(24, 0, 0, 6);
    lists->setColumnStretch(1, 1);
    // addList builds one label, list and test-button row in grid row `row` and sets the caller's
    // members through the reference parameters. It captures locals by reference, which only holds
    // while the constructor runs; the connections it makes capture combo by value.
    auto addList = [&](int row, QLabel *&label, const char *labelName, QComboBox *&combo, const char *comboName,
                       SkinButton *&test, const char *testName) {
        label = addLabel(QLatin1String(labelName));
        combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(comboName));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(18);
        test = new SkinButton(skinImages().buttonSpeaker, this);
        test->setObjectName(QLatin1String(testName));
        test->setFixedSize(28, 28);
        lists->addWidget(label, row, 0);
        lists->addWidget(combo, row, 1);
        lists->addWidget(test, row, 2);
        connect(test, &QAbstractButton::clicked, this, [this, combo] { testVoice(combo); });
        // Picking a voice means pronouncing with installed voices.
        connect(combo, &QComboBox::activated, this, [this](int index) {
            if (index > 0)
                rbSAPI->setChecked(true);
        });
    };
    addList(0, m_labelFirst, "labelFirstVoice", combo1stvoice, "combo1stvoice", butTest1, "butTest1");
    addList(1, m_labelSecond, "labelSecondVoice", combo2ndvoice, "combo2ndvoice", butTest2, "butTest2");
    labelNoVoices = addLabel(QStringLiteral("labelNoVoices"));
    labelNoVoices->setStyleSheet(QStringLiteral("color: rgb(255, 206, 120);"));
    // The no-voices note spans all three columns under the two lists.
    lists->addWidget(labelNoVoices, 2, 0, 1, 3);
    body()->addLayout(lists);

    body()->addWidget(rbNone);

    // These use clicked, which Qt emits only on user clicks and not on setChecked, so loadFrame
    // and saveFrame setting the boxes do not set off these cross-updates.
    connect(rbOnline, &QAbstractButton::clicked, this, [this] { cbAutoDownload->setChecked(true); });
    // The automatic download belongs to voice files.
    connect(cbAutoDownload, &QAbstractButton::clicked, this, [this](bool on) {
        if (on)
            rbOnline->setChecked(true);
    });
}

void VoiceSettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelVoices_Caption"));
    rbOnline->setText(text("labelOnlineVoices_Caption"));
    m_labelSupported->setText(text("labelSupportedLanguages_Caption"));
    cbAutoDownload->setText(text("labelDownloadVoice_Caption"));
    rbSAPI->setText(text("labelSapiVoices_Caption"));
    m_labelFirst->setText(text("labelFirstVoice_Caption"));
    m_labelSecond->setText(text("labelSecondVoice_Caption"));
    labelNoVoices->setText(text("labelNoVoices_Caption"));
    rbNone->setText(text("labelDisableVoice_Caption"));
    editVoiceServer->setCaption(text("labelVoiceServer_Caption"));
    butTest1->setToolTip(text("buttonVoiceTest_Hint"));
    butTest2->setToolTip(text("buttonVoiceTest_Hint"));
    if (captionsOnly)
        return;

    // A missing hook gives an empty list, so the page still loads with no voices.
    const QStringList names = m_env.voiceNames ? m_env.voiceNames() : QStringList();
    // the lists show each voice with its language and gender; the choice is kept by position
    QStringList labels = m_env.voiceLabels ? m_env.voiceLabels() : QStringList();
    // Labels are used only when there is exactly one per name; for example, three names and two
    // labels show the raw names.
    if (labels.size() != names.size())
        labels = names;
    for (QComboBox *list : {combo1stvoice, combo2ndvoice}) {
        list->clear();
        // The empty first entry shifts everything by one, so names[i] sits at index i+1; s.first
        // and s.second are applied directly as list indices and count that entry as 0.
        list->addItem(QString(), QString());
        for (qsizetype i = 0; i < names.size(); ++i)
            list->addItem(labels.at(i), names.at(i));
    }
    labelNoVoices->setVisible(names.isEmpty());
    // With no serverAddresses hook the field gets an empty address.
    editVoiceServer->setAddress(m_env.serverAddresses ? m_env.serverAddresses().voices : QString());
    const VoiceSelection s = loadVoiceSelection(config(), names);
    combo1stvoice->setCurrentIndex(s.first);
    combo2ndvoice->setCurrentIndex(s.second);
    cbAutoDownload->setChecked(s.autoDownload);
    (s.mode == VoiceSelection::Online      ? rbOnline
     : s.mode == VoiceSelection::Installed ? rbSAPI
                                           : rbNone)
        ->setChecked(true);
}

void VoiceSettingsPage::saveFrame()
{
    // The mode is read before the resets below, which only touch the lists and the check box.
    const VoiceSelection::Mode mode = rbOnline->isChecked() ? VoiceSelection::Online
                                      : rbSAPI->isChecked() ? VoiceSelection::Installed
                                                            : VoiceSelection::None;
    // Controls of the modes not chosen are reset so that their values are not stored; for example,
    // with no pronunciation both lists go to the empty entry and save an empty name.
    if (!rbSAPI->isChecked()) {
        combo1stvoice->setCurrentIndex(0);
        combo2ndvoice->setCurrentIndex(0);
    }
    if (!rbOnline->isChecked())
        cbAutoDownload->setChecked(false);
    saveVoiceSelection(config(), mode, cbAutoDownload->isChecked(), combo1stvoice->currentData().toString(),
                       combo2ndvoice->currentData().toString());
}

void VoiceSettingsPage::testVoice(QComboBox *list)
{
    // The chosen voice's name is written under config_test_engine before the popup opens; the
    // empty entry writes an empty string.
    config().values().setValue(QStringLiteral("config_test_engine"), list->currentData().toString());
    showPopup(window(), localText(QStringLiteral("[Voice Test Window]labelVoiceTest_Caption")), 0, 0,
              PopupKind::VoiceTest);
}

} // namespace verbo
