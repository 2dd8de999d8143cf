/*
 * Builds the OSD preferences page: a checkbox that enables the hotkey, a column of radio buttons
 * in one exclusive button group for the key choice, a preview picture of the menu and a key-cap
 * picture of the chosen combination. loadFrame fills the captions and, unless only captions are
 * asked for, sets the controls from the configuration; saveFrame writes them back. While the page
 * is visible, a timer asks the environment every half second where the hotkey stands, so the
 * shortcut line follows the desktop's answer. Both pictures are drawn by static functions into
 * transparent images.
 */
#include "desktop/ui/osdsettingspage.h"

#include "core/config.h"
#include "core/localisation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace verbo {

OsdSettingsPage::OsdSettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_OSD"), "[Options OSD menu]", parent)
{
    cbOSDEnabled = addCheckBox(QStringLiteral("cbOSDEnabled"));
    body()->addWidget(cbOSDEnabled);
    m_labelActiveOnly = addLabel(QStringLiteral("labelOSDActiveOnly"), true);
    m_labelActiveOnly->setStyleSheet(QStringLiteral("color: rgb(170, 186, 206);"));
    body()->addWidget(m_labelActiveOnly);

    auto *row = new QHBoxLayout;
    auto *keys = new QVBoxLayout;
    keys->setSpacing(4);
    m_labelHotkeys = addLabel(QStringLiteral("labelHotkeys"));
    keys->addWidget(m_labelHotkeys);
    // The radio buttons are added with their hotkey index as id, so checkedId() gives the index
    // directly, or -1 when no button is checked.
    m_group = new QButtonGroup(this);
    for (int i = 0; i < kHotkeyCount; ++i) {
        rbKey[size_t(i)] = addRadio(QStringLiteral("rbKey%1").arg(i));
        rbKey[size_t(i)]->setText(hotkeyCaption(i));
        m_group->addButton(rbKey[size_t(i)], i);
        keys->addWidget(rbKey[size_t(i)]);
    }
    // Each click redraws the key-cap picture for the button that is now checked.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { showKeys(); });
    row->addLayout(keys);
    row->addStretch(1);
    imageOSD = addLabel(QStringLiteral("imageOSD"));
    row->addWidget(imageOSD, 0, Qt::AlignTop);
    body()->addLayout(row);

    imageKeys = addLabel(QStringLiteral("imageKeys"));
    imageKeys->setMinimumHeight(40);
    body()->addWidget(imageKeys);

    // Plain text with mouse selection, so a trigger name coming from the desktop is shown
    // literally and can be copied.
    m_labelShortcut = addLabel(QStringLiteral("labelDesktopShortcut"), true);
    m_labelShortcut->setTextFormat(Qt::PlainText);
    m_labelShortcut->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelShortcut->setStyleSheet(QStringLiteral("color: rgb(170, 186, 206);"));
    body()->addWidget(m_labelShortcut);

    // the desktop may answer (or ask the learner) while the page is open
    m_statusTimer = new QTimer(this);
    // The timer only runs while the page is shown; showEvent starts it and hideEvent stops it.
    m_statusTimer->setInterval(500);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { showHotkeyStatus(); });
}

void OsdSettingsPage::showEvent(QShowEvent *event)
{
    SettingsPage::showEvent(event);
    // Refreshes at once, so the line is current before the first tick 500 ms later.
    showHotkeyStatus();
    m_statusTimer->start();
}

void OsdSettingsPage::hideEvent(QHideEvent *event)
{
    // Stopped before the base call, so a hidden page is not polled.
    m_statusTimer->stop();
    SettingsPage::hideEvent(event);
}

void OsdSettingsPage::showHotkeyStatus()
{
    QString trigger;
    // Without a hotkeyStatus function, the hotkey is treated as grabbed.
    const OsdHotkeyStatus status = m_env.hotkeyStatus ? m_env.hotkeyStatus(&trigger) : OsdHotkeyStatus::Grabbed;
    QString caption;
    switch (status) {
    case OsdHotkeyStatus::Grabbed:
        caption = text("labelDesktopShortcut_Caption");
        break;
    case OsdHotkeyStatus::PortalBinding:
        caption = text("labelPortalBinding_Caption");
        break;
    case OsdHotkeyStatus::PortalBound:
        // "%s" is replaced by the desktop's trigger name, or by the caption of the checked key
        // when the desktop gave no name.
        caption = text("labelPortalBound_Caption")
                      .replace(QLatin1String("%s"), trigger.isEmpty() ? hotkeyCaption(m_group->checkedId()) : trigger);
        break;
    case OsdHotkeyStatus::Unavailable:
        caption = text("labelNoGlobalHotkey_Caption");
        break;
    }
    // Compared first, so the 500 ms poll only touches the label when the caption really changes.
    if (m_labelShortcut->text() != caption)
        m_labelShortcut->setText(caption);
}

// With captionsOnly, only the texts and the preview are renewed, and the controls keep what the
// learner has set; otherwise they are reloaded from the configuration.
void OsdSettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelOSD_Caption"));
    cbOSDEnabled->setText(text("labelOSDEnabled_Caption"));
    m_labelActiveOnly->setText(text("labelOSDActiveOnly_Caption"));
    m_labelHotkeys->setText(text("labelHotkeys_Caption"));
    showHotkeyStatus();
    // The preview contains localised menu texts, so it is redrawn together with the captions.
    imageOSD->setPixmap(QPixmap::fromImage(osdPreviewPicture()));
    if (captionsOnly)
        return;
    cbOSDEnabled->setChecked(config().configBool(kCfgOsdHotkeyEnabled));
    const int index = config().configInt(kCfgOsdHotkey);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared and then restored.
    m_group->setExclusive(false);
    for (QRadioButton *b : rbKey)
        b->setChecked(false);
    m_group->setExclusive(true);
    // A stored index outside 0..kHotkeyCount-1 leaves no button checked.
    if (index >= 0 && index < kHotkeyCount)
        rbKey[size_t(index)]->setChecked(true);
    showKeys();
}

void OsdSettingsPage::saveFrame()
{
    config().setConfigBool(kCfgOsdHotkeyEnabled, cbOSDEnabled->isChecked());
    // With no button checked, checkedId() is -1 and 0 is stored.
    config().setConfigInt(kCfgOsdHotkey, std::max(0, m_group->checkedId()));
}

void OsdSettingsPage::showKeys()
{
    const QImage picture = keyCapsPicture(hotkeyKeyCaps(m_group->checkedId()));
    // An empty caps list gives a null image, which clears the label instead of showing an empty
    // picture.
    imageKeys->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

// Worked example: caps "Ctrl" and "L" with text widths 28 and 9 give cap widths 52 and 38, because
// 9 + 24 is raised to the 38 px minimum. Then 90 + one 22 px gap + 2 gives an image 114 wide and
// 38 high.
QImage OsdSettingsPage::keyCapsPicture(const QStringList &caps)
{
    if (caps.isEmpty())
        return QImage();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    const QFontMetrics fm(font);
    constexpr int height = 36, gap = 22, pad = 12;
    int width = 0;
    QList<int> widths;
    for (const QString &cap : caps) {
        widths.append(std::max(38, fm.horizontalAdvance(cap) + 2 * pad));
        width += widths.last();
    }
    // Adds one gap between each pair of caps, plus a 1 px margin on either side; the height gets
    // the same 2 px.
    width += gap * int(caps.size() - 1) + 2;
    QImage image(width, height + 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    int x = 1;
    for (int i = 0; i < caps.size(); ++i) {
        // The half-pixel offsets put the 1 px outline on pixel centres, so the antialiased edge
        // stays sharp.
        const QRectF cap(x + 0.5, 0.5, widths[i] - 1, height - 1);
        // the key's side, then its top face
        p.setPen(QColor(90, 96, 108));
        p.setBrush(QColor(150, 156, 168));
        p.drawRoundedRect(cap, 6, 6);
        QLinearGradient top(cap.topLeft(), cap.bottomLeft());
        top.setColorAt(0, QColor(252, 252, 253));
        top.setColorAt(1, QColor(214, 218, 226));
        p.setPen(Qt::NoPen);
        p.setBrush(top);
        // The top face is inset 3 px at each side, 2 px at the top and 6 px at the bottom, so the
        // darker side shows thicker below it; the text is centred on this face.
        p.drawRoundedRect(cap.adjusted(3, 2, -3, -6), 4, 4);
        p.setPen(QColor(40, 44, 52));
        p.drawText(cap.adjusted(3, 2, -3, -6), Qt::AlignCenter, caps[i]);
        x += widths[i];
        if (i + 1 < caps.size()) {
            p.setPen(QColor(232, 238, 246));
            // A "+" is centred in the gap between neighbouring caps only, never after the last
            // one.
            p.drawText(QRect(x, 0, gap, height - 4), Qt::AlignCenter, QStringLiteral("+"));
            x += gap;
        }
    }
    return image;
}

QImage OsdSettingsPage::osdPreviewPicture()
{
    // Rows start at y 24 and are spaced 19 px apart, each 17 px high; row r spans 24+19r to
    // 41+19r, so the seventh row ends at 155.
    constexpr int w = 150, h = 170;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(30, 36, 46, 235));
    back.setColorAt(1, QColor(12, 16, 22, 235));
    p.fillPath(shape, back);
    p.setPen(QColor(255, 255, 255, 70));
    p.drawPath(shape);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 4, w - 20, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OSD - Verbosaurian"));
    // Looked up in the "[Tray Popup Menu]" section of the localisation; the seven entries match
    // the seven rows drawn below.
    static const char *const keys[] = {
        "menuTray_Glossary_Caption",      "menuTray_NewExpression_Caption", "menuTray_OnlineDictionaries_Caption",
        "menuTray_Workbook_Caption",      "menuTray_Notes_Caption",         "menuTray_Flashcards_Caption",
        "menuTray_LearningCentre_Caption"};
    font.setPixelSize(10);
    font.setBold(false);
    p.setFont(font);
    for (int r = 0; r < 7; ++r) {
        const QRect row(8, 24 + 19 * r, w - 16, 17);
        // Only the third row gets the blue gradient bar, drawn under its square and text.
        if (r == 2) {
            QLinearGradient bar(row.topLeft(), row.bottomLeft());
            bar.setColorAt(0, QColor(92, 170, 255));
            bar.setColorAt(1, QColor(34, 104, 206));
            p.setPen(Qt::NoPen);
            p.setBrush(bar);
            p.drawRoundedRect(row, 4, 4);
        }
        p.setPen(QColor(255, 255, 255, 90));
        p.setBrush(QColor(255, 255, 255, 30));
        // A small translucent square sits at the left of each row; the caption starts 22 px in, to
        // the right of it.
        p.drawRoundedRect(QRect(row.left() + 5, row.top() + 4, 9, 9), 2, 2);
        p.setPen(Qt::white);
        p.drawText(row.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   localText(QStringLiteral("[Tray Popup Menu]") + QLatin1String(keys[r])));
    }
    p.setPen(QColor(255, 255, 255, 140));
    p.drawText(QRect(0, h - 18, w, 14), Qt::AlignCenter, QStringLiteral("\u25C2 \u25B8"));
    return image;
}

} // namespace verbo
