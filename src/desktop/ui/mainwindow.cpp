#include "desktop/ui/mainwindow.h"

#include "core/localisation.h"
#include "widgets/pixelpicture.h"
#include "widgets/skin.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/appstyle.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace verbo {

namespace {

constexpr int kMenuLeft = 440; // x of the menu icons
constexpr int kMenuTop = 150; // y of the first icon
// Labels start 44 px right of the icons, past the 32 px icon.
constexpr int kLabelLeft = kMenuLeft + 44;
constexpr int kIconSize = 32;

const char *const kEntryIcons[MainWindow::kEntries] = {"tp_glossary", "tp_centre", "tp_flashcards",
                                                       "tp_options",  "tp_help",   "tp_exit"};
// The flag tables are indexed together: a language's code, widget name and picture file share one
// index.
const char *const kFlagCodes[3] = {"EN", "ES", "HU"};
const char *const kFlagNames[3] = {"flagUS", "flagES", "flagHU"};
const char *const kFlagFiles[3] = {"us", "es", "hu"};
// each language is named in itself, as language choosers do
const char *const kFlagLanguages[3] = {"English", "Espa\u00f1ol", "Magyar"};

// A picture of the welcome window; on screens with a scale factor above 1 its "@2x" drawing,
// so that it stays sharp.
QPixmap picture(const QString &path)
{
    if (screenPixelRatio() > 1.0) {
        QString sharp = path;
        sharp.insert(sharp.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        QPixmap p(sharp);
        if (!p.isNull()) {
            // A ratio of 2 makes the double-size picture take the same logical space as the plain
            // one.
            p.setDevicePixelRatio(2.0);
            return p;
        }
    }
    return QPixmap(path);
}

} // namespace

MainWindow::MainWindow(Environment env, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_env(std::move(env))
{
    setObjectName(QStringLiteral("wndZefMain"));
    setWindowTitle(QStringLiteral("Verbosaurian"));
    setWindowIcon(QIcon(QStringLiteral(":/images/icons/verbosaurian-48.png")));
    // A fixed 800 by 600 frame; every child below is placed at absolute coordinates.
    setFixedSize(800, 600);
    // Strong focus lets the window take the arrow, Enter and Escape keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // dark texts on the pale ground, whatever the desktop's colour scheme
    keepPalette(this, welcomePalette);

    m_welcome = new QLabel(this);
    m_welcome->setObjectName(QStringLiteral("labelWelcome"));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    m_welcome->setFont(f);
    m_welcome->setStyleSheet(QStringLiteral("color: #3b5b3f;"));
    m_welcome->setGeometry(40, 26, 360, 30);

    m_product = new QLabel(QStringLiteral("Verbosaurian"), this);
    m_product->setObjectName(QStringLiteral("labelProduct"));
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 3.0);
    big.setBold(true);
    m_product->setFont(big);
    m_product->setStyleSheet(QStringLiteral("color: #1e7a3c;"));
    m_product->setGeometry(40, 54, 700, 60);

    m_opening = new QLabel(this);
    m_opening->setObjectName(QStringLiteral("imgOpening"));
    m_opening->setPixmap(picture(QStringLiteral(":/images/main/welcome.png")));
    m_opening->setGeometry(40, 140, 340, 400);

    m_highlight = new QLabel(this);
    m_highlight->setObjectName(QStringLiteral("imgHighlight"));
    m_highlight->hide();

    QFont menuFont = font();
    menuFont.setPointSizeF(menuFont.pointSizeF() * 1.35);
    for (int i = 0; i < kEntries; ++i) {
        m_icons[i] = new QLabel(this);
        m_icons[i]->setPixmap(picture(QStringLiteral(":/images/icons/%1.png").arg(QLatin1String(kEntryIcons[i]))));
        // Row i lies i times kRowHeight below kMenuTop. The labels get their width later, in
        // retranslate.
        m_icons[i]->setGeometry(kMenuLeft, kMenuTop + i * kRowHeight, kIconSize, kIconSize);
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("labelMenu%1").arg(i));
        m_labels[i]->setFont(menuFont);
        m_labels[i]->move(kLabelLeft, kMenuTop + i * kRowHeight);
        m_labels[i]->setFixedHeight(kIconSize);
    }
    m_warningGlossary = new QLabel(this);
    m_warningGlossary->setObjectName(QStringLiteral("imgWarning0"));
    m_warningOptions = new QLabel(this);
    m_warningOptions->setObjectName(QStringLiteral("imgWarning3"));
    // Both warnings start hidden; blink shows them and retranslate places them.
    for (QLabel *w : {m_warningGlossary, m_warningOptions}) {
        w->setPixmap(picture(QStringLiteral(":/images/main/warning.png")));
        w->resize(24, 24);
        w->hide();
    }

    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("shpCover"));
    // The cover is see-through, so the icons and labels below stay visible while it takes all
    // mouse input over the menu. Mouse tracking delivers move events without a pressed button.
    m_cover->setAttribute(Qt::WA_TranslucentBackground);
    m_cover->setMouseTracking(true);
    m_cover->setCursor(Qt::PointingHandCursor);
    m_cover->installEventFilter(this);

    m_languageLabel = new QLabel(this);
    m_languageLabel->setObjectName(QStringLiteral("labelInterfaceLanguage"));
    m_languageLabel->setGeometry(kMenuLeft, 520, 180, 24);
    for (int i = 0; i < 3; ++i) {
        m_flags[i] = new QLabel(this);
        m_flags[i]->setObjectName(QLatin1String(kFlagNames[i]));
        m_flags[i]->setPixmap(picture(QStringLiteral(":/images/main/flag_%1.png").arg(QLatin1String(kFlagFiles[i]))));
        m_flags[i]->setGeometry(kMenuLeft + i * 46, 548, 36, 24);
        m_flags[i]->setCursor(Qt::PointingHandCursor);
        m_flags[i]->installEventFilter(this);
        // Each flag is announced as a radio button named in its own language; retranslate sets
        // which one is checked.
        setAccessibleControl(m_flags[i], QAccessible::RadioButton, QString::fromUtf8(kFlagLanguages[i]));
    }
    // The menu is painted over by the cover: screen readers find its entries as buttons.
    for (int i = 0; i < kEntries; ++i)
        m_entryStandIns[i] = addAccessibleStandIn(this, QStringLiteral("menuEntry%1").arg(i), QAccessible::Button,
                                                  QString(), [this, i] { choose(i); });
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("labelWeb"));
    m_link->setGeometry(40, 556, 340, 24);
    m_link->setTextFormat(Qt::RichText);
    m_link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(m_env.webAddress.toHtmlEscaped(),
                             QString(m_env.webAddress).remove(QStringLiteral("https://")).toHtmlEscaped()));
    connect(m_link, &QLabel::linkActivated, this, [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });

    m_timerWarning.setObjectName(QStringLiteral("timerWarning"));
    m_timerWarning.setInterval(800);
    connect(&m_timerWarning, &QTimer::timeout, this, &MainWindow::blink);
    // Calls blink every 800 ms for as long as the window exists.
    m_timerWarning.start();

    // Fills all texts and sizes once; the same call follows each language switch.
    retranslate();
}

QString MainWindow::entryCaption(int row) const
{
    static const char *const keys[kEntries] = {"menuTray_Glossary_Caption",   "menuTray_LearningCentre_Caption",
                                               "menuTray_Flashcards_Caption", "menuTray_Options_Caption",
                                               "menuTray_Help_Caption",       "menuTray_Close_Caption"};
    // row indexes the key table directly, so it must lie between 0 and kEntries-1.
    return localText(QStringLiteral("[Tray Popup Menu]") + QLatin1String(keys[row]));
}

void MainWindow::retranslate()
{
    m_welcome->setText(localText(QStringLiteral("[Welcome Window]labelWelcomeTo_Caption")));
    int widest = 0;
    for (int i = 0; i < kEntries; ++i) {
        m_labels[i]->setText(entryCaption(i));
        // adjustSize fits the width to the new caption, and the height is fixed again afterwards
        // so the row keeps the icon's height.
        m_labels[i]->adjustSize();
        m_labels[i]->setFixedHeight(kIconSize);
        // Entry 5 (close) is always enabled, and with no availability callback every entry is
        // enabled.
        const bool available = i == 5 || !m_env.entryAvailable || m_env.entryAvailable(i);
        m_labels[i]->setEnabled(available);
        m_icons[i]->setEnabled(available);
        widest = std::max(widest, m_labels[i]->width());
    }
    m_languageLabel->setText(localText(QStringLiteral("[Options General]labelInterfaceLanguage_Caption")));
    // The warnings sit 10 px right of the caption text, so they move when a translation changes
    // the caption's width.
    m_warningGlossary->move(kLabelLeft + m_labels[0]->width() + 10, kMenuTop + 4);
    m_warningOptions->move(kLabelLeft + m_labels[3]->width() + 10, kMenuTop + 3 * kRowHeight + 4);
    // The cover spans the menu from the first to the last entry.
    m_cover->setGeometry(kMenuLeft - 8, kMenuTop, kLabelLeft - kMenuLeft + widest + 46,
                         (kEntries - 1) * kRowHeight + kIconSize + 6);
    // Cover example: for a widest caption of 150 px, the cover is 44 + 150 + 46 = 240 px wide,
    // starting 8 px left of the icons. It is raised over the labels and icons so that it, not
    // they, gets the mouse.
    m_cover->raise();
    for (int i = 0; i < kEntries; ++i) {
        m_entryStandIns[i]->setAccessibleName(m_labels[i]->text());
        m_entryStandIns[i]->setEnabled(m_labels[i]->isEnabled());
        m_entryStandIns[i]->setGeometry(kMenuLeft, kMenuTop + i * kRowHeight, m_cover->width() - 8, kIconSize);
    }
    const QString language = m_env.interfaceLanguage ? m_env.interfaceLanguage() : QString();
    for (int i = 0; i < 3; ++i)
        setAccessibleChecked(m_flags[i], language == QLatin1String(kFlagCodes[i]));
    // The highlight's width depends on the new cover width, so it is rebuilt here. blink refreshes
    // the warnings at once instead of waiting for the timer.
    buildHighlight();
    blink();
}

void MainWindow::buildHighlight()
{
    // Left edge, stretched middle and right edge of the strip.
    const QPixmap strip(QStringLiteral(":/images/main/highlight.png"));
    // Continuing the example, a 240 px cover gives 44 + 240 - 34 = 250 px. The strip is 12 px
    // taller than an icon.
    const int width = kLabelLeft - kMenuLeft + m_cover->width() - 34;
    const int height = kIconSize + 12;
    QPixmap pic(width, height);
    pic.fill(Qt::transparent);
    if (!strip.isNull()) {
        QPainter p(&pic);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int edge = 12, sh = strip.height(), sw = strip.width();
        p.drawPixmap(QRect(0, 0, edge, height), strip, QRect(0, 0, edge, sh));
        // Only the middle of the strip is stretched, so its 12 px ends keep their drawing at any
        // width.
        p.drawPixmap(QRect(edge, 0, width - 2 * edge, height), strip, QRect(edge, 0, sw - 2 * edge, sh));
        p.drawPixmap(QRect(width - edge, 0, edge, height), strip, QRect(sw - edge, 0, edge, sh));
    }
    m_highlight->setPixmap(pic);
    m_highlight->resize(pic.size());
    // Lowered beneath its siblings so the icons and captions are drawn over the strip.
    m_highlight->lower();
    // After a rebuild, the strip is placed back on the hovered row.
    if (m_hoverRow >= 0)
        setHover(m_hoverRow);
}

// y is in cover coordinates, whose top is the first row: y = 2 * kRowHeight + 5 gives row 2.
// Positions past the last row give the last row.
int MainWindow::rowAt(int y) { return std::clamp(y / kRowHeight, 0, kEntries - 1); }

void MainWindow::setHover(int row)
{
    // A negative row hides the strip. Starting 6 px above the row centres the 44 px strip on the
    // 32 px icon, and the x matches the cover's left edge.
    m_hoverRow = row;
    if (row < 0) {
        m_highlight->hide();
        return;
    }
    m_highlight->move(kMenuLeft - 8, kMenuTop + row * kRowHeight - 6);
    m_highlight->show();
    m_highlight->lower();
}

void MainWindow::choose(int row)
{
    // Ignores out-of-range and disabled rows and any call after the first choice, so chosen is
    // emitted at most once per window.
    if (row < 0 || row >= kEntries || !m_labels[row]->isEnabled() || m_choice >= 0)
        return;
    m_choice = row;
    Q_EMIT chosen(row);
    // The window closes right after announcing the choice.
    close();
}

void MainWindow::blink()
{
    m_blinkOn = !m_blinkOn;
    // Missing options come first: the glossary warning blinks only once the general options are
    // set. An empty callback counts as nothing missing.
    const bool optionsMissing = m_env.generalOptionsSet && !m_env.generalOptionsSet();
    const bool glossaryEmpty = !optionsMissing && m_env.glossaryHasExpressions && !m_env.glossaryHasExpressions();
    m_warningOptions->setVisible(optionsMissing && m_blinkOn);
    m_warningGlossary->setVisible(glossaryEmpty && m_blinkOn);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cover) {
        // Mouse events on the cover are consumed here and go no further.
        switch (event->type()) {
        case QEvent::MouseMove:
            setHover(rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y()));
            return true;
        case QEvent::Enter:
            // Enter carries no position, so the pointer's screen position is mapped into the
            // cover.
            setHover(rowAt(m_cover->mapFromGlobal(QCursor::pos()).y()));
            return true;
        case QEvent::Leave:
            setHover(-1);
            return true;
        case QEvent::MouseButtonRelease:
            choose(rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y()));
            return true;
        default:
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (watched == m_flags[i] && event->type() == QEvent::MouseButtonRelease) {
            // a filter sees clicks even while a window over this one keeps it disabled
            if (!m_flags[i]->isEnabled())
                return true;
            const QString code = QLatin1String(kFlagCodes[i]);
            // Clicking the flag of the current language does nothing.
            if (m_env.interfaceLanguage && m_env.interfaceLanguage() == code)
                return true;
            if (m_env.switchLanguage)
                m_env.switchLanguage(code);
            // After the switch, all captions, enabled states and the checked flag are redone.
            retranslate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Up from no row or from the first row wraps to the last; Down from no row or from the last
    // row goes to the first.
    case Qt::Key_Up:
        setHover(m_hoverRow <= 0 ? kEntries - 1 : m_hoverRow - 1);
        return;
    case Qt::Key_Down:
        setHover(m_hoverRow < 0 || m_hoverRow == kEntries - 1 ? 0 : m_hoverRow + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no hovered row, choose gets -1 and does nothing.
        choose(m_hoverRow);
        return;
    case Qt::Key_Escape:
        // Escape closes without a choice, so chosen is not emitted.
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the desktop.
    if (QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the screen's free area at every show, whatever place the window was moved to
        // before.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A top-to-bottom pale green gradient, and a divider 20 px left of the menu from y 140 to 580.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xfb, 0xfd, 0xf7));
    g.setColorAt(1, QColor(0xea, 0xf3, 0xe2));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xc9, 0xdb, 0xbd));
    p.drawLine(kMenuLeft - 20, 140, kMenuLeft - 20, 580);
}

} // namespace verbo
