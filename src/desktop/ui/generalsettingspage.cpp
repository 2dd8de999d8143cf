/*
 * Lays out and runs the general options page: a name field and three language rows (native,
 * target, interface). Each row has a combo and a flag picture, and the native and target rows also
 * have a blinking warning. loadFrame puts captions and the saved config values into the widgets,
 * and saveFrame writes the name and the chosen language codes back. m_loading is set while combos
 * are filled or selected, so those changes do not emit interfaceLanguagePicked. Only a learner's
 * pick on a visible page emits it. An outside timer calls blinkWarnings, and the edit and combo
 * signals hide a warning as soon as its field is filled.
 */
#include "desktop/ui/generalsettingspage.h"

#include "core/config.h"
#include "core/languages.h"
#include "core/localisation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace verbo {

namespace {

QLabel *flagLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // The fixed size keeps the grid column steady when the flag pixmap is cleared or changed.
    label->setFixedSize(22, 16);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *warningLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap(QStringLiteral(":/images/main/warning.png"))
                         .scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(20, 20);
    // Keeps its place in the layout while blinking.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    // Starts hidden; blinkWarnings decides when it appears.
    label->hide();
    return label;
}

} // namespace

GeneralSettingsPage::GeneralSettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_general"), "[Options General]", parent)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    // The columns are 0 caption, 1 flag, 2 combo and 3 warning. Column 2 takes all spare width.
    grid->setColumnStretch(2, 1);

    m_labelName = addLabel(QStringLiteral("labelName"));
    QWidget *nameFrame = nullptr;
    editusername = framedEdit(QStringLiteral("editusername"), 32, &nameFrame);
    warningName = warningLabel(this, QStringLiteral("warningName"));
    grid->addWidget(m_labelName, 0, 0);
    // The name field spans the flag and combo columns, so it ends where the combos end.
    grid->addWidget(nameFrame, 0, 1, 1, 2);
    grid->addWidget(warningName, 0, 3);

    // Builds one language row and stores the new widgets in the page's members through the
    // reference parameters. The warning is optional, and the interface row passes none.
    auto addLanguageRow = [&](int row, QLabel *&label, const char *labelName, QComboBox *&combo, const char *comboName,
                              QLabel *&flag, const char *flagName, QLabel *warning) {
        label = addLabel(QLatin1String(labelName));
        combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(comboName));
        combo->setMaxVisibleItems(16);
        flag = flagLabel(this, QLatin1String(flagName));
        grid->addWidget(label, row, 0);
        grid->addWidget(flag, row, 1);
        grid->addWidget(combo, row, 2);
        if (warning)
            grid->addWidget(warning, row, 3);
        // Every index change, whether by the learner or by code, redraws the flag.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, flag] { showFlag(combo, flag); });
    };
    warningOwnlang = warningLabel(this, QStringLiteral("warningOwnlang"));
    warningTargetlang = warningLabel(this, QStringLiteral("warningTargetlang"));
    addLanguageRow(1, m_labelNative, "labelNativeLanguage", comboOwnlang, "comboOwnlang", imageOwnlang, "imageOwnlang",
                   warningOwnlang);
    addLanguageRow(2, m_labelTarget, "labelTargetLanguage", comboTargetlang, "comboTargetlang", imageTargetlang,
                   "imageTargetlang", warningTargetlang);
    addLanguageRow(3, m_labelInterface, "labelInterfaceLanguage", comboGUIlang, "comboGUIlang", imageGUIlang,
                   "imageGUIlang", nullptr);
    body()->addLayout(grid);

    // The language file is read once. Native and target share one choice list, and the interface
    // combo gets its own list, built from the same file and the interface languages.
    const std::vector<LanguageList> languages = loadLanguageList();
    m_languages = languageChoices(languages);
    m_interfaceLanguages = interfaceLanguageChoices(languages, interfaceLanguages());
    fill(comboOwnlang, m_languages);
    fill(comboTargetlang, m_languages);
    fill(comboGUIlang, m_interfaceLanguages);

    connect(editusername, &QLineEdit::textChanged, this, [this] { hideFilledWarnings(); });
    connect(comboOwnlang, &QComboBox::currentIndexChanged, this, [this] { hideFilledWarnings(); });
    connect(comboTargetlang, &QComboBox::currentIndexChanged, this, [this] { hideFilledWarnings(); });
    connect(comboGUIlang, &QComboBox::currentIndexChanged, this, [this] {
        // Emits only for a change on the shown page outside loading. Fills and loadFrame set
        // m_loading, so their changes stay silent.
        if (!m_loading && isVisible())
            Q_EMIT interfaceLanguagePicked(chosenCode(comboGUIlang));
    });
}

void GeneralSettingsPage::fill(QComboBox *combo, const std::vector<LanguageChoice> &choices)
{
    // Saves and restores m_loading instead of clearing it, so a fill inside a loading phase does
    // not end that phase early.
    const bool was = m_loading;
    m_loading = true;
    combo->clear();
    for (const LanguageChoice &c : choices)
        combo->addItem(c.text, c.flagIndex);
    // No item is chosen after a fill, so the empty-field warnings apply until loadFrame selects a
    // saved value.
    combo->setCurrentIndex(-1);
    m_loading = was;
}

void GeneralSettingsPage::select(QComboBox *combo, QLabel *flag, const std::vector<LanguageChoice> &choices,
                                 const QString &code)
{
    combo->setCurrentIndex(findLanguageChoice(choices, code));
    // setCurrentIndex emits currentIndexChanged only when the index actually changes, so the flag
    // is redrawn here directly for the case where the index stays the same.
    showFlag(combo, flag);
}

void GeneralSettingsPage::showFlag(QComboBox *combo, QLabel *flag)
{
    // The item data holds the flag index. With no item chosen, -1 is passed, and an empty path
    // clears the picture.
    const int flagIndex = combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
    const QString path = flagImagePath(flagIndex);
    flag->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

QString GeneralSettingsPage::chosenCode(const QComboBox *combo)
{
    // The code is taken from the shown text through languageItemCode, not from the item data,
    // which holds only the flag index.
    return combo->currentIndex() < 0 ? QString() : languageItemCode(combo->currentText());
}

void GeneralSettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelGeneral_Caption"));
    m_labelName->setText(text("labelName_Caption"));
    m_labelNative->setText(text("labelNativeLanguage_Caption"));
    m_labelTarget->setText(text("labelTargetLanguage_Caption"));
    m_labelInterface->setText(text("labelInterfaceLanguage_Caption"));
    // With captionsOnly, only the texts are refreshed, and whatever the learner has typed or
    // picked stays in the widgets.
    if (captionsOnly)
        return;
    // m_loading covers the whole load, so selecting the saved interface language is not reported
    // as a new pick.
    m_loading = true;
    editusername->setText(config().configText(kCfgUserName));
    select(comboOwnlang, imageOwnlang, m_languages, config().configText(kCfgNativeLanguage));
    select(comboTargetlang, imageTargetlang, m_languages, config().configText(kCfgTargetLanguage));
    select(comboGUIlang, imageGUIlang, m_interfaceLanguages, config().configText(kCfgInterfaceLanguage));
    m_loading = false;
}

void GeneralSettingsPage::saveFrame()
{
    config().setConfigText(kCfgUserName, editusername->text());
    // A list with nothing chosen is saved as an empty code.
    config().setConfigText(kCfgNativeLanguage, chosenCode(comboOwnlang));
    config().setConfigText(kCfgTargetLanguage, chosenCode(comboTargetlang));
    config().setConfigText(kCfgInterfaceLanguage, chosenCode(comboGUIlang));
}

void GeneralSettingsPage::blinkWarnings()
{
    // The flag toggles on each tick, but a hidden page forces it off. So no warning shows while
    // the page is hidden, and the first tick on a visible page turns the warnings on.
    m_blinkOn = !m_blinkOn && isVisible();
    // A name of only spaces counts as empty; the interface language has no warning.
    warningName->setVisible(m_blinkOn && editusername->text().trimmed().isEmpty());
    warningOwnlang->setVisible(m_blinkOn && comboOwnlang->currentIndex() < 0);
    warningTargetlang->setVisible(m_blinkOn && comboTargetlang->currentIndex() < 0);
}

void GeneralSettingsPage::hideFilledWarnings()
{
    // Only hides, never shows. The warning of a field just filled goes away at once instead of at
    // the next tick, and blinkWarnings keeps blinking the rest.
    if (!editusername->text().trimmed().isEmpty())
        warningName->hide();
    if (comboOwnlang->currentIndex() >= 0)
        warningOwnlang->hide();
    if (comboTargetlang->currentIndex() >= 0)
        warningTargetlang->hide();
}

} // namespace verbo
