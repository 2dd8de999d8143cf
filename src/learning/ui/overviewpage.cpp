/*
 * Builds and fills the Overview tab from the shared LearningState. buildPanel creates every label,
 * picture and layout once, and refresh reads the clock once, makes sure today's record exists,
 * then redraws today's panel, the calendar, the three pies and the month chart in turn while
 * stepping the progress indicator. The m_stale flag and m_currentDate decide whether
 * refreshOverview and retranslate redraw at all. LegendPicture holds a chart image and its legend
 * image and shows the legend only while the mouse is over it.
 */
#include "learning/ui/overviewpage.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/calendarpicture.h"
#include "learning/learningpictures.h"
#include "learning/learningtexts.h"
#include "learning/linechart.h"
#include "learning/paintutil.h"
#include "learning/piechart.h"
#include "learning/statistics.h"
#include "learning/ui/refreshprogress.h"
#include "widgets/skin.h"

#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Fixed width of today's panel; the other columns share whatever width is left.
constexpr int kPanelWidth = 236;
// Spacing between columns, also the page's side margin; vertical margins and spacing use half of
// it.
constexpr int kGap = 8;

// Builds the localisation key by prefixing the window's section name to the given item name.
QString windowText(const char *name)
{
    return localText(QStringLiteral("[Learning Centre Window]") + QLatin1String(name));
}

// Five rising bars, the first `level` of them filled: the level of a row of today's panel.
QPixmap levelGlyph(int level)
{
    QImage image = paint::newImage(44, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        // Bars grow 4, 6, 8, 10 and 12 pixels tall from a common bottom edge at 13.5; each starts
        // 8 pixels after the previous, so a 6-wide bar leaves a 2-pixel gap. Level 0 fills none,
        // level 5 fills all five.
        const int h = 4 + i * 2;
        const QRectF bar(1.5 + i * 8, 13.5 - h, 6, h);
        p.setPen(QColor(0x6a, 0x78, 0x86));
        p.setBrush(i < level ? QColor(0x37, 0xa4, 0xcf) : QColor(0xf2, 0xf4, 0xf6));
        p.drawRect(bar);
    }
    return QPixmap::fromImage(image);
}

QLabel *newLabel(QWidget *parent, const QString &name, bool bold = false)
{
    auto *l = new QLabel(parent);
    // The object name lets retranslate find labels with findChild.
    l->setObjectName(name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void setColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// --- LegendPicture

LegendPicture::LegendPicture(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void LegendPicture::setPictures(const QImage &chart, const QImage &legend)
{
    m_chart = chart;
    m_legend = legend;
    // A null chart keeps the current size; deviceIndependentSize divides by the image's pixel
    // ratio, so a 400 x 200 image at ratio 2 gives a 200 x 100 label.
    if (!chart.isNull())
        setFixedSize(chart.deviceIndependentSize().toSize());
    showCurrent();
}

void LegendPicture::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    showCurrent();
    QLabel::enterEvent(event);
}

void LegendPicture::leaveEvent(QEvent *event)
{
    m_hover = false;
    showCurrent();
    QLabel::leaveEvent(event);
}

void LegendPicture::showCurrent()
{
    // Falls back to the chart while hovering if no legend image was set.
    const QImage &image = m_hover && !m_legend.isNull() ? m_legend : m_chart;
    setPixmap(QPixmap::fromImage(image));
}

// --- OverviewPage

OverviewPage::OverviewPage(Environment env, QWidget *parent) : QWidget(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("tabOverview"));
    setAutoFillBackground(true);
    setPalette(lightPagePalette(palette()));
    // Without an injected clock the system time is used; a caller can pass its own function to fix
    // the date.
    if (!m_env.now)
        m_env.now = [] { return nowDateTime(); };
    buildPanel();
    // Here m_stale is true and m_currentDate is 0, so retranslate only sets texts and the first
    // redraw waits for refreshOverview or refresh.
    retranslate();
}

void OverviewPage::buildPanel()
{
    // today's panel
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panelToday"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(kPanelWidth);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(10, 8, 10, 8);
    panelLayout->setSpacing(3);

    // the date beside the grade of the day; the grade's place stays when there is none
    auto *top = new QHBoxLayout;
    m_date = newLabel(panel, QStringLiteral("labelDate"), true);
    QFont dateFont = m_date->font();
    dateFont.setPointSize(dateFont.pointSize() + 3);
    m_date->setFont(dateFont);
    m_date->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(m_date, 1);
    m_grade = newLabel(panel, QStringLiteral("imageGrade"));
    m_grade->setFixedSize(kGradeWidth, kGradeHeight);
    QSizePolicy gradePolicy = m_grade->sizePolicy();
    // Keeping the hidden grade's space stops the date and the layout from shifting between days
    // with and without a grade.
    gradePolicy.setRetainSizeWhenHidden(true);
    m_grade->setSizePolicy(gradePolicy);
    top->addWidget(m_grade);
    panelLayout->addLayout(top);

    m_interval = newLabel(panel, QStringLiteral("labelLearningInterval"));
    m_time = newLabel(panel, QStringLiteral("labelLearningTime"));
    // a caption too long for the panel in some language breaks before the value
    m_interval->setWordWrap(true);
    m_time->setWordWrap(true);
    panelLayout->addWidget(m_interval);
    panelLayout->addWidget(m_time);
    panelLayout->addWidget(rule(panel));

    auto *tasks = new QGridLayout;
    tasks->setHorizontalSpacing(10);
    tasks->setVerticalSpacing(1);
    for (int k = 0; k < 9; ++k) {
        auto *number = newLabel(panel, QStringLiteral("labelExercise%1").arg(k + 1), true);
        number->setText(QString::number(k + 1) + QLatin1Char('.'));
        m_taskCounts[size_t(k)] = newLabel(panel, QStringLiteral("labelTask%1").arg(k + 1));
        m_taskCounts[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_taskDone[size_t(k)] = newLabel(panel, QStringLiteral("labelCompleted%1").arg(k + 1));
        tasks->addWidget(number, k, 0);
        tasks->addWidget(m_taskCounts[size_t(k)], k, 1);
        tasks->addWidget(m_taskDone[size_t(k)], k, 2);
    }
    tasks->setColumnStretch(2, 1);
    panelLayout->addLayout(tasks);
    panelLayout->addWidget(rule(panel));

    auto *levels = new QGridLayout;
    levels->setHorizontalSpacing(10);
    levels->setVerticalSpacing(1);
    for (int l = 0; l < 6; ++l) {
        auto *glyph = newLabel(panel, QStringLiteral("imageLevel%1").arg(l));
        glyph->setPixmap(levelGlyph(l));
        m_levelCounts[size_t(l)] = newLabel(panel, QStringLiteral("labelLevel%1").arg(l), true);
        m_levelCounts[size_t(l)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_levelChanges[size_t(l)] = newLabel(panel, QStringLiteral("labelLevelChange%1").arg(l));
        levels->addWidget(glyph, l, 0);
        levels->addWidget(m_levelCounts[size_t(l)], l, 1);
        levels->addWidget(m_levelChanges[size_t(l)], l, 2);
    }
    levels->setColumnStretch(2, 1);
    panelLayout->addLayout(levels);
    panelLayout->addStretch();

    // the calendar with its month line and the day names above the columns
    auto *calendarColumn = new QVBoxLayout;
    calendarColumn->setSpacing(2);
    m_month = newLabel(this, QStringLiteral("labelMonth"), true);
    m_month->setAlignment(Qt::AlignCenter);
    QFont monthFont = m_month->font();
    monthFont.setPointSize(monthFont.pointSize() + 2);
    m_month->setFont(monthFont);
    calendarColumn->addWidget(m_month);
    auto *headers = new QHBoxLayout;
    // The headers get the calendar's left margin before its first cell and the remaining width
    // after the seven cells as right margin, so each fixed-width header sits over its column of
    // the calendar picture.
    const int margin = calendarCellRect(0).left();
    headers->setContentsMargins(margin, 0, kCalendarWidth - margin - 7 * kCalendarCell, 0);
    headers->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        m_dayHeaders[size_t(i)] = newLabel(this, QStringLiteral("labelDay%1").arg(i), true);
        m_dayHeaders[size_t(i)]->setFixedWidth(kCalendarCell);
        m_dayHeaders[size_t(i)]->setAlignment(Qt::AlignCenter);
        headers->addWidget(m_dayHeaders[size_t(i)]);
    }
    calendarColumn->addLayout(headers);
    m_calendar = newLabel(this, QStringLiteral("imageCalendar"));
    m_calendar->setFixedSize(kCalendarWidth, kCalendarHeight);
    calendarColumn->addWidget(m_calendar);
    calendarColumn->addStretch();

    // each pie with its captions and counts beside it (the pie shows the same on hover)
    auto *pieColumn = new QGridLayout;
    pieColumn->setSpacing(0);
    pieColumn->setHorizontalSpacing(2);
    for (int i = 0; i < 3; ++i) {
        m_pies[size_t(i)] = new LegendPicture(this);
        m_pies[size_t(i)]->setObjectName(QStringLiteral("imagePie%1").arg(i));
        m_pies[size_t(i)]->setFixedSize(PieChart::kWidth, PieChart::kHeight);
        pieColumn->addWidget(m_pies[size_t(i)], i, 0);
        m_pieTexts[size_t(i)] = newLabel(this, QStringLiteral("labelPie%1").arg(i));
        m_pieTexts[size_t(i)]->setWordWrap(true);
        m_pieTexts[size_t(i)]->setTextFormat(Qt::RichText);
        m_pieTexts[size_t(i)]->setMinimumWidth(110);
        m_pieTexts[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pieColumn->addWidget(m_pieTexts[size_t(i)], i, 1);
    }
    // Stretching the empty fourth row keeps the three pies together at the top of their column.
    pieColumn->setRowStretch(3, 1);
    pieColumn->setColumnStretch(1, 1);

    // a larger window spreads the three columns out instead of leaving a wide margin
    auto *upper = new QHBoxLayout;
    upper->setSpacing(kGap);
    upper->addWidget(panel);
    upper->addStretch(1);
    upper->addLayout(calendarColumn);
    upper->addStretch(1);
    // Extra width is shared roughly one part to each stretch and three parts to the pie column;
    // the panel's width is fixed.
    upper->addLayout(pieColumn, 3);

    m_lineChart = new LegendPicture(this);
    m_lineChart->setObjectName(QStringLiteral("imageLineChart"));
    m_lineChart->setFixedSize(LineChart::kWidth, LineChart::kHeight);

    auto *layout = new QVBoxLayout(this);
    // fits the Learning Centre's page of about 1000 x 640
    layout->setContentsMargins(kGap, kGap / 2, kGap, kGap / 2);
    layout->setSpacing(kGap / 2);
    layout->addLayout(upper);
    layout->addWidget(m_lineChart, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Created last and not added to any layout.
    m_progress = new RefreshProgress(QStringLiteral("progressOverview"), this);
}

void OverviewPage::retranslate()
{
    // the number of an exercise names it on hover
    for (int k = 0; k < 9; ++k)
        if (auto *number = findChild<QLabel *>(QStringLiteral("labelExercise%1").arg(k + 1)))
            number->setToolTip(
                localText(QStringLiteral("[Learning Centre Window]labelHelp_Exercise%1_Caption").arg(k + 1)));
    const QStringList days = calendarDayHeaders();
    for (int i = 0; i < 7; ++i)
        m_dayHeaders[size_t(i)]->setText(days.value(i));
    // Redraws when the page has been drawn before or is not stale, so the new texts appear at
    // once; a never-drawn stale page waits for its first refresh.
    if (!m_stale || m_currentDate != 0)
        refresh();
}

void OverviewPage::refreshOverview()
{
    if (m_stale)
        refresh();
}

void OverviewPage::refresh()
{
    // Cleared before the state check, so a page without learnState stays blank and refreshOverview
    // does nothing until markStale is called again.
    m_stale = false;
    if (!m_env.learnState)
        return;
    m_progress->step(0);
    // One reading of the clock serves every part, so the panel, calendar and chart agree on the
    // day.
    m_currentDate = m_env.now();
    LearningState &state = *m_env.learnState;
    const int index = state.ensureToday(m_currentDate);
    // ensureToday may append today's record and returns its index; the day is copied, so later
    // parts do not keep a reference into learnDays.
    const LearningDay today = state.learnDays[size_t(index)];
    const int grade = dayGrade(today);
    m_grade->setPixmap(grade ? QPixmap::fromImage(drawGradePicture(grade)) : QPixmap());
    // Grade 0 means no grade: the picture is cleared and hidden, its place kept by the size
    // policy.
    m_grade->setVisible(grade != 0);
    m_progress->step(16);
    drawToday(today);
    m_progress->step(32);
    drawCalendar();
    m_progress->step(48);
    drawPies(today);
    m_progress->step(64);
    drawLineChart();
    m_progress->step(80);
    m_progress->step(100);
    m_progress->finish(100);
}

void OverviewPage::drawToday(const LearningDay &today)
{
    m_date->setText(formatShortDate(today.date));
    m_interval->setText(windowText("labelLearningInterval_Caption") + QLatin1Char(' ') + learningIntervalText(today));
    m_time->setText(windowText("labelLearningTime_Caption") + QLatin1Char(' ') + learningTimeText(today.netTimeMs));
    const QString completed = windowText("labelCompleted_Caption");
    for (int k = 0; k < 9; ++k) {
        const LearningTask &t = today.task[size_t(k)];
        m_taskCounts[size_t(k)]->setText(QString::number(t.correct) + QLatin1Char('/') + QString::number(t.asked));
        // An exercise counts as completed from 600 points on: 600 shows the completed caption, 599
        // shows "-".
        const bool done = t.points >= 600;
        m_taskDone[size_t(k)]->setText(done ? completed : QStringLiteral("-"));
        // The page's own text colour is set back explicitly because a label coloured on an earlier
        // refresh keeps its palette.
        setColour(m_taskDone[size_t(k)], done ? QColor(0x00, 0x50, 0x00) : palette().color(QPalette::WindowText));
    }
    const auto &days = m_env.learnState->learnDays;
    const int previous = previousDayRecord(days, today.date);
    for (int l = 0; l < 6; ++l) {
        const int now = today.levelCount[size_t(l)];
        // With no earlier day of practice the previous index is -1 and each level is compared with
        // 0.
        const int before = previous >= 0 ? days[size_t(previous)].levelCount[size_t(l)] : 0;
        const LevelChange change = levelChange(now, before);
        m_levelCounts[size_t(l)]->setText(QString::number(now));
        m_levelChanges[size_t(l)]->setText(change.text);
        setColour(m_levelChanges[size_t(l)], change.colour);
    }
}

void OverviewPage::drawCalendar()
{
    const QDate today = fromDateTime(m_currentDate).date();
    m_month->setText(calendarTitle(today.year(), today.month()));
    const auto cells = calendarCells(m_env.learnState->learnDays, today.year(), today.month(), firstDayOfWeek(), today);
    m_calendar->setPixmap(QPixmap::fromImage(verbo::drawCalendar(cells)));
}

void OverviewPage::drawPies(const LearningDay &today)
{
    for (int i = 0; i < 3; ++i) {
        const std::array<int, 3> values = pieValues(today, i);
        int slices = 0;
        const std::array<QString, 3> captions = pieCaptions(i, &slices);
        // the legend lists the slices that can be non-empty: pie 0 has no middle slice
        const bool pie0 = i == 0;
        // For pie 0 legend row 1 shows values[2] in slice colour 2: values {5, 0, 3} give counts
        // {5, 3, 0} and colours slice 0 then slice 2; the third count only fills the array.
        const std::array<int, 3> counts = pie0 ? std::array<int, 3>{values[0], values[2], 0} : values;
        const std::array<int, 3> sliceOf = pie0 ? std::array<int, 3>{0, 2, 1} : std::array<int, 3>{0, 1, 2};
        m_pies[size_t(i)]->setPictures(PieChart::draw(values), PieChart::drawLegend(captions, counts, slices, sliceOf));
        QString text;
        // pieCaptions decides how many rows are listed through slices.
        for (int s = 0; s < slices; ++s) {
            if (s > 0)
                text += QStringLiteral("<br>");
            // The caption is HTML-escaped because the label shows rich text; name() gives the
            // colour as "#rrggbb" for the square's style.
            text += QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2: <b>%3</b>")
                        .arg(PieChart::sliceColour(sliceOf[size_t(s)]).name(), captions[size_t(s)].toHtmlEscaped(),
                             QString::number(counts[size_t(s)]));
        }
        m_pieTexts[size_t(i)]->setText(text);
    }
}

void OverviewPage::drawLineChart()
{
    const QDate today = fromDateTime(m_currentDate).date();
    // The series covers the current month up to today's day of the month.
    const MonthSeries series = monthSeries(m_env.learnState->learnDays, today.year(), today.month(), today.day());
    m_lineChart->setPictures(LineChart::draw(series), LineChart::drawLegend(series, lineLegendTexts()));
}

QString OverviewPage::levelText(int level) const
{
    // Levels outside 0..5 give an empty string.
    return level >= 0 && level < 6 ? m_levelCounts[size_t(level)]->text() : QString();
}

QString OverviewPage::levelChangeText(int level) const
{
    return level >= 0 && level < 6 ? m_levelChanges[size_t(level)]->text() : QString();
}

} // namespace verbo
