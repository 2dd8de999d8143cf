/*
 * Builds the achievements tab: date, user name, a coin with the points and their gain, a grid of
 * badge pictures, and a caption line. refresh recomputes the AchievementSet from the learning
 * state's days, then fills the labels and badges while stepping a RefreshProgress. The m_stale and
 * m_drawn flags decide when refreshAchievements and retranslate redraw. An event filter on each
 * badge turns mouse enter and leave into the caption text.
 */
#include "learning/ui/achievementspage.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/learningpictures.h"
#include "learning/learningtexts.h"
#include "learning/paintutil.h"
#include "learning/ui/refreshprogress.h"
#include "widgets/skin.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Badge k goes to row k / 5 and column k % 5.
constexpr int kBadgeColumns = 5;
constexpr int kBadgeGap = 6;

// A gold coin shown left of the points.
QPixmap coinPicture()
{
    // Draws a 26 x 26 antialiased coin: a radial gold gradient, an inner ring and a bold "V".
    QImage image = paint::newImage(26, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(9, 8), 16);
    g.setColorAt(0, QColor(0xff, 0xf1, 0x9a));
    g.setColorAt(0.6, QColor(0xf2, 0xc1, 0x2e));
    g.setColorAt(1, QColor(0xc8, 0x8a, 0x10));
    p.setPen(QPen(QColor(0x9a, 0x62, 0x05), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 23, 23));
    p.setPen(QPen(QColor(0xb3, 0x7a, 0x0c), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 16, 16));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0x8a, 0x55, 0x00));
    p.drawText(QRect(0, 0, 26, 26), Qt::AlignCenter, QStringLiteral("V"));
    return QPixmap::fromImage(image);
}

QChar groupSeparator()
{
    const QString s = QLocale().groupSeparator();
    // The first character of the locale's group separator is used, or a comma when the locale
    // gives none.
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

} // namespace

AchievementsPage::AchievementsPage(Environment env, QWidget *parent) : QWidget(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("tabAchievements"));
    setAutoFillBackground(true);
    setPalette(lightPagePalette(palette()));
    // Without a clock from the caller, the system time is used.
    if (!m_env.now)
        m_env.now = [] { return nowDateTime(); };

    m_dateTime = new QLabel(this);
    m_dateTime->setObjectName(QStringLiteral("labelDateTime"));
    m_userName = new QLabel(this);
    m_userName->setObjectName(QStringLiteral("labelUserName"));
    QFont nameFont = m_userName->font();
    nameFont.setBold(true);
    nameFont.setPointSize(nameFont.pointSize() + 2);
    m_userName->setFont(nameFont);
    m_userName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_coin = new QLabel(this);
    m_coin->setObjectName(QStringLiteral("imageCoin"));
    m_coin->setPixmap(coinPicture());
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("labelPoints"));
    QFont pointsFont = m_points->font();
    pointsFont.setBold(true);
    pointsFont.setPointSize(pointsFont.pointSize() + 6);
    m_points->setFont(pointsFont);
    m_pointsGain = new QLabel(this);
    m_pointsGain->setObjectName(QStringLiteral("labelPointsGain"));
    QFont gainFont = m_pointsGain->font();
    gainFont.setBold(true);
    m_pointsGain->setFont(gainFont);
    QPalette gainPalette = m_pointsGain->palette();
    gainPalette.setColor(QPalette::WindowText, QColor(0x1a, 0x80, 0x1a)); // a gain: green
    m_pointsGain->setPalette(gainPalette);

    auto *top = new QHBoxLayout;
    top->addWidget(m_dateTime);
    top->addStretch();
    top->addWidget(m_userName);

    auto *points = new QHBoxLayout;
    points->setSpacing(6);
    points->addWidget(m_coin);
    points->addWidget(m_points);
    points->addWidget(m_pointsGain);
    points->addStretch();

    auto *badges = new QGridLayout;
    badges->setSpacing(kBadgeGap);
    for (int k = 0; k < kAchievementCount; ++k) {
        auto *badge = new QLabel(this);
        // Names are zero-padded to two digits (imgBadget00, imgBadget01 ...), and eventFilter
        // reads the achievement number back from the last two characters.
        badge->setObjectName(QStringLiteral("imgBadget%1").arg(k, 2, 10, QLatin1Char('0')));
        badge->setFixedSize(kBadgeSize, kBadgeSize);
        // Hover tracking plus this page as event filter make the badge's Enter and Leave events
        // reach eventFilter.
        badge->setAttribute(Qt::WA_Hover);
        badge->installEventFilter(this);
        m_badges[size_t(k)] = badge;
        badges->addWidget(badge, k / kBadgeColumns, k % kBadgeColumns);
    }

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("labelCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSize(captionFont.pointSize() + 3);
    m_caption->setFont(captionFont);
    // The fixed minimum height keeps the line's space while the caption is empty, so the badges do
    // not shift when hovering starts or ends.
    m_caption->setMinimumHeight(QFontMetrics(captionFont).height() + 6);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addLayout(top);
    column->addLayout(points);
    column->addLayout(badges);
    column->addWidget(m_caption);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // The stretches on both sides centre the column horizontally.
    layout->addStretch();
    layout->addLayout(column);
    layout->addStretch();

    m_progress = new RefreshProgress(QStringLiteral("progressAchievements"), this);
}

void AchievementsPage::refreshAchievements()
{
    if (m_stale)
        refresh();
}

void AchievementsPage::retranslate()
{
    // Before the first draw there is nothing to retranslate, and the first refresh will read the
    // current texts anyway.
    if (m_drawn)
        refresh();
}

void AchievementsPage::refresh()
{
    // The flags are cleared first, so a later refreshAchievements does nothing until markStale is
    // called again.
    m_stale = false;
    m_drawn = true;
    m_dateTime->setText(formatShortDateLongTime(m_env.now()));
    m_userName->setText(m_env.userName ? m_env.userName() : QString());
    m_progress->step(0);
    m_progress->step(10);
    // A static empty list stands in when no learning state is set, so computeAchievements still
    // gets a valid reference.
    static const std::vector<LearningDay> kNoDays;
    m_result = computeAchievements(m_env.learnState ? m_env.learnState->learnDays : kNoDays);
    const QChar separator = groupSeparator();
    m_points->setText(groupedNumber(m_result.points, separator));
    // The gain appears only when points exceed the snapshot. Otherwise the label is blank.
    m_pointsGain->setText(
        m_result.snapshotPoints < m_result.points
            ? QString(QStringLiteral("+") + groupedNumber(m_result.points - m_result.snapshotPoints, separator))
            : QString());
    for (int k = 0; k < kAchievementCount; ++k) {
        const Achievement &a = m_result.items[size_t(k)];
        m_badges[size_t(k)]->setPixmap(QPixmap::fromImage(drawBadge(k, a, badgeTexts(k, a))));
        // Progress runs 0, 10, then 16 + 6k per badge, and finishes after the last badge.
        m_progress->step(16 + 6 * k);
    }
    // After a redraw, the caption is set again for a badge still under the mouse, since no new
    // Enter event will come.
    for (int k = 0; k < kAchievementCount; ++k) {
        if (m_badges[size_t(k)]->underMouse())
            m_caption->setText(localText(achievementNameKey(k)));
    }
    m_progress->finish(0);
}

bool AchievementsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Enter shows the hovered badge's name and Leave clears it. The event is still passed on to
    // the base class.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (int k = 0; k < kAchievementCount; ++k) {
            if (watched != m_badges[size_t(k)])
                continue;
            // the badge's name ends in the number of its achievement
            const QString name = watched->objectName();
            m_caption->setText(event->type() == QEvent::Enter
                                   ? localText(QStringLiteral("[Achievements]nameAchieve") + name.right(2))
                                   : QString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString AchievementsPage::pointsText() const { return m_points->text(); }

QString AchievementsPage::pointsGainText() const { return m_pointsGain->text(); }

QString AchievementsPage::captionText() const { return m_caption->text(); }

} // namespace verbo
