// The Memorize tab: building the top band, the toolbar, the cards and the word list, the
// texts they show, and the word list of a level.
#include "workspace/ui/memorizepage.h"

#include "core/config.h"
#include "core/glossarydocument.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "core/randomsource.h"
#include "speech/platform/voiceslots.h"
#include "widgets/gridmodel.h"
#include "widgets/popupkind.h"
#include "widgets/ui/accessibility.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/memorizepictures.h"
#include "workspace/ui/speakerbutton.h"
#include "workspace/ui/workspaceguard.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <numeric>

namespace verbo {

namespace {

// Looks up the localised text for a Latin-1 key.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

int flagIndexOf(const QString &code)
{
    // The language list is loaded on the first call and kept for the rest of the run.
    static const std::vector<LanguageList> list = loadLanguageList();
    return flagIndex(list, code);
}

QPixmap flagOf(const QString &code)
{
    const int index = flagIndexOf(code);
    // A language without a flag (negative index) gets a null pixmap.
    return index < 0 ? QPixmap() : KtGridPictures::flag(index);
}

QFont arial(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Longer texts cannot show on a card or in the question anyway; laying them out whole
// would only cost time.
constexpr qsizetype kLongestShownText = 2000;

} // namespace

// Cuts the text to 2000 characters and collapses whitespace, then wraps it at word boundaries, or
// anywhere when a word is too long, to the box width. The line count comes from the height, at
// least one line: a box 60 high with line spacing 23 and leading 1 gives 61 / 23 = 2 lines. The
// last line that fits takes the rest of the text, elided with an ellipsis. Empty text or a box
// with no width or height gives an empty string.
QString fitTextToBox(const QString &rawText, const QFont &font, QSize box)
{
    const QString text = rawText.left(kLongestShownText).simplified();
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return QString();
    const QFontMetrics fm(font);
    const int maxLines = std::max(1, (box.height() + fm.leading()) / fm.lineSpacing());
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // With maxLines of 1 this is already true for the first line, so the whole text goes
        // through the elision.
        if (lines.size() == maxLines - 1) {
            // the last line that fits: the rest of the text, cut with an ellipsis when it is longer
            const QString rest = text.mid(line.textStart());
            lines << fm.elidedText(rest, Qt::ElideRight, box.width());
            break;
        }
        // Trimming drops the spaces left where a line wraps.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

MemorizePage::MemorizePage(WorkspaceEnvironment env, GlossaryDocument &document, QWidget *parent)
    : QWidget(parent), m_env(std::move(env)), m_doc(document), m_random(m_env.random)
{
    setObjectName(QStringLiteral("tabsheet_learning"));
    // Without a random source from the environment, a clock-seeded one is used.
    if (!m_random)
        m_random = std::make_shared<StdRandomSource>(StdRandomSource::clockSeed());
    // The elapsed timer is what now() falls back on.
    m_elapsed.start();
    m_cardStates.fill(CardState::Hidden);

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xfa));
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::ButtonText, QColor(0x20, 0x24, 0x2c));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xe8, 0xec, 0xf2));
    pal.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    setPalette(pal);

    createTopBand();
    createToolbar();
    createGrid();
    // The separator pixmap is stretched across the width; setScaledContents does the stretching.
    imageWordSep = new QLabel(this);
    imageWordSep->setObjectName(QStringLiteral("imageWordSep"));
    imageWordSep->setFixedHeight(2);
    imageWordSep->setScaledContents(true);
    imageWordSep->setPixmap(memorizePicture(QStringLiteral("separator"), QSize(16, 2), devicePixelRatioF()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelWord);
    layout->addWidget(toolbar);
    layout->addWidget(imageWordSep);
    // the card area: the list fills it while no drill runs, the cards lie on it during one
    auto *cardArea = new QWidget(this);
    cardArea->setObjectName(QStringLiteral("cardArea"));
    auto *area = new QVBoxLayout(cardArea);
    area->setContentsMargins(5, 5, 5, 5);
    area->addWidget(gridWord);
    layout->addWidget(cardArea, 1);
    // The cards are children of the page, not of the card area's layout, so they can lie over the
    // list.
    createCards();

    // the start values of the tab: no drill, an empty score, level 5
    wl_giveup->setEnabled(false);
    labelAsk->hide();
    showFlags(false, false);
    for (int s = 0; s < kClockSegments; ++s)
        setClockSegment(s, 0);
    showScore();
    showLevelImages(m_level);
    retranslateUi();
    // Only the document signals are connected here; the list itself is built later.
    followDocument();
    // the list is built when the tab is first shown: a workspace opened on another tab
    // does not wait for it
    m_listStale = true;
    // The start buttons stay disabled until listMemorizeWords finds rows to list.
    buttonWordLearn->setEnabled(false);
    buttonWordMy->setEnabled(false);
    updateVoiceActions();
    if (m_env.voiceSlots)
        connect(m_env.voiceSlots, &VoiceSlots::downloadActionEnabledChanged, this, [this] { updateVoiceActions(); });
}

MemorizePage::~MemorizePage() = default;

// Returns an empty string when no config callback is set; values are trimmed.
QString MemorizePage::configValue(int number) const
{
    return m_env.configText ? m_env.configText(number).trimmed() : QString();
}

int MemorizePage::voiceMode() const { return m_env.voiceSlots ? m_env.voiceSlots->voiceMode() : 0; }

// Uses the environment's tick when one is set, otherwise the milliseconds since construction.
qint64 MemorizePage::now() const { return m_env.tick ? m_env.tick() : m_elapsed.elapsed(); }

void MemorizePage::guarded(const char *what, const std::function<void()> &job) { runGuarded(this, m_env, what, job); }

void MemorizePage::createTopBand()
{
    panelWord = new QWidget(this);
    panelWord->setObjectName(QStringLiteral("panelWord"));
    panelWord->setFixedHeight(kTopBandHeight);
    panelWord->setAutoFillBackground(true);
    QPalette band = panelWord->palette();
    band.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf5));
    panelWord->setPalette(band);

    auto makeLabel = [this](const char *name) {
        auto *label = new QLabel(panelWord);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    flagAsk = makeLabel("flagAsk");
    flagAns = makeLabel("flagAns");
    for (QLabel *flag : {flagAsk, flagAns}) {
        flag->setFixedSize(22, 16);
        flag->setAlignment(Qt::AlignCenter);
    }

    labelAsk = makeLabel("labelAsk");
    labelAsk->setFont(arial(20, true));
    labelAsk->setTextFormat(Qt::PlainText);
    labelAsk->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelAsk->setMinimumWidth(60);
    labelAsk->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette ask = labelAsk->palette();
    ask.setColor(QPalette::WindowText, Qt::black);
    labelAsk->setPalette(ask);
    auto *glow = new QGraphicsDropShadowEffect(labelAsk);
    glow->setOffset(0, 0);
    glow->setBlurRadius(10);
    glow->setColor(QColor(255, 255, 255, 230));
    labelAsk->setGraphicsEffect(glow);

    auto *clock = new QWidget(panelWord);
    clock->setObjectName(QStringLiteral("clockPanel"));
    // The clock segments are placed 22 pixels apart and each is 15 wide, so the panel is (n - 1) *
    // 22 + 15 wide; four segments, for instance, give 81.
    clock->setFixedSize((kClockSegments - 1) * 22 + 15, 15);
    for (int s = 0; s < kClockSegments; ++s) {
        imageTimer[size_t(s)] = new QLabel(clock);
        imageTimer[size_t(s)]->setObjectName(QStringLiteral("imageTimer%1").arg(s));
        imageTimer[size_t(s)]->setGeometry(s * 22, 0, 15, 15);
    }
    labelPoints = makeLabel("labelPoints");
    labelPoints->setFont(arial(11, true));
    labelPoints->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette points = labelPoints->palette();
    points.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    labelPoints->setPalette(points);

    imageIndex = makeLabel("imageIndex");
    imageIndex->setFixedSize(96, 54);
    imageIndex->setPixmap(memorizePicture(QStringLiteral("index"), QSize(96, 54), devicePixelRatioF()));
    // labelIndex is a child of imageIndex and covers it completely, so the number is drawn on the
    // picture.
    labelIndex = new QLabel(imageIndex);
    labelIndex->setObjectName(QStringLiteral("labelIndex"));
    labelIndex->setFont(arial(27, true));
    labelIndex->setAlignment(Qt::AlignCenter);
    labelIndex->setGeometry(0, 0, 96, 54);

    auto *flags = new QVBoxLayout;
    flags->setSpacing(6);
    flags->addStretch(1);
    flags->addWidget(flagAsk);
    flags->addWidget(flagAns);
    flags->addStretch(1);
    auto *score = new QVBoxLayout;
    score->setSpacing(8);
    score->addStretch(1);
    score->addWidget(clock, 0, Qt::AlignRight);
    score->addWidget(labelPoints);
    score->addStretch(1);
    auto *row = new QHBoxLayout(panelWord);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addLayout(flags);
    row->addWidget(labelAsk, 1);
    row->addLayout(score);
    row->addWidget(imageIndex, 0, Qt::AlignVCenter);
}

void MemorizePage::createToolbar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbarMemorize"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setFixedHeight(30);

    auto makeButton = [this](const char *name) {
        auto *button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIconSize(QSize(20, 14));
        button->setAutoRaise(true);
        button->setMinimumSize(30, 26);
        toolbar->addWidget(button);
        return button;
    };
    buttonWordLearn = makeButton("buttonWordLearn");
    buttonWordMy = makeButton("buttonWordMy");
    // The Learn button calls startMemorizing(true) and shows the target language's flag; the My
    // button calls it with false and shows the native flag.
    connect(buttonWordLearn, &QToolButton::clicked, this,
            [this] { guarded("buttonWordLearnClick", [this] { startMemorizing(true); }); });
    connect(buttonWordMy, &QToolButton::clicked, this,
            [this] { guarded("buttonWordMyClick", [this] { startMemorizing(false); }); });
    toolbar->addSeparator();

    // the level images: an empty area for level 0, five stars, and an area that only has the hint
    auto *levels = new QWidget(toolbar);
    levels->setObjectName(QStringLiteral("levelImages"));
    auto *levelRow = new QHBoxLayout(levels);
    levelRow->setContentsMargins(2, 0, 2, 0);
    levelRow->setSpacing(2);
    // Each level image keeps its level number in the "tag" property and sends its events through
    // this page's event filter, which is where levelClicked, levelEntered and levelLeft get their
    // number from.
    for (int i = 0; i < kMemorizeLevels; ++i) {
        auto *image = new QLabel(levels);
        image->setObjectName(QStringLiteral("imageLevel%1").arg(i));
        image->setFixedSize(16, 16);
        image->setProperty("tag", i);
        image->installEventFilter(this);
        image->setCursor(Qt::PointingHandCursor);
        imageLevel[size_t(i)] = image;
        levelRow->addWidget(image);
    }
    Image24 = new QLabel(levels);
    Image24->setObjectName(QStringLiteral("Image24"));
    Image24->setFixedSize(16, 16);
    levelRow->addWidget(Image24);
    toolbar->addWidget(levels);
    toolbar->addSeparator();

    wl_subsay = new QAction(this);
    wl_subsay->setObjectName(QStringLiteral("wl_subsay"));
    wl_subsay->setIcon(workspaceIcon(QStringLiteral("speaker")));
    connect(wl_subsay, &QAction::triggered, this, [this] { guarded("wl_subsay", [this] { wl_subsayExecute(); }); });
    // The say button reflects the state of wl_subsay, which updateVoiceActions enables only when a
    // voice mode is set.
    QToolButton *sayButton = makeSpeakerButton(toolbar, wl_subsay, m_env.voiceSlots, "buttonWordSay");
    sayButton->setAutoRaise(true);
    toolbar->addWidget(sayButton);

    wl_giveup = new QAction(this);
    wl_giveup->setObjectName(QStringLiteral("wl_giveup"));
    wl_giveup->setIcon(memorizeIcon(QStringLiteral("giveup")));
    connect(wl_giveup, &QAction::triggered, this, [this] { guarded("wl_giveup", [this] { stopMemorizing(); }); });
    toolbar->addAction(wl_giveup);

    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    counterPanel2 = new QLabel(toolbar);
    counterPanel2->setObjectName(QStringLiteral("counterPanel2"));
    counterPanel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counterPanel2->setMinimumWidth(120);
    counterPanel2->setContentsMargins(0, 0, 8, 0);
    toolbar->addWidget(counterPanel2);
}

// Each card has three stacked parts: the picture, a light shadow text and the front text. The
// picture and the shadow let mouse events through, so clicks reach the front label, which holds
// the card number in "tag" and goes through the event filter. All three stay hidden until a drill
// places them.
void MemorizePage::createCards()
{
    const QFont font = arial(19, true);
    for (int c = 0; c < kMemorizeCards; ++c) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("imageWordPanel%1").arg(c));
        picture->setFixedSize(kCardWidth, kCardHeight);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto makeText = [&](const QString &name) {
            auto *label = new QLabel(this);
            label->setObjectName(name);
            label->setFont(font);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedSize(kTextWidth, kTextHeight);
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setProperty("tag", c);
            return label;
        };
        QLabel *shadow = makeText(QStringLiteral("labelWord%1sh").arg(c));
        shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette sp = shadow->palette();
        sp.setColor(QPalette::WindowText, QColor(0xef, 0xef, 0xef));
        shadow->setPalette(sp);
        QLabel *label = makeText(QStringLiteral("labelWord%1").arg(c));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        setAccessibleControl(label, QAccessible::Button, QString()); // named by its text
        imageWordPanel[size_t(c)] = picture;
        labelWordsh[size_t(c)] = shadow;
        labelWord[size_t(c)] = label;
        picture->hide();
        shadow->hide();
        label->hide();
    }
}

void MemorizePage::createGrid()
{
    gridWord = new GridView(this);
    gridWord->setObjectName(QStringLiteral("gridWord"));
    gridWord->setup(KtGridGlossary);
    gridWord->showGlossaryOf(&m_doc);
    setupColumns();
    connect(gridWord, &GridView::onRowChange, this, [this](int row, int subRow) {
        guarded("gridWordRowChange", [=, this] { gridWordRowChange(row, subRow); });
    });
    connect(gridWord, &GridView::onCellDblClick, this,
            [this](int, int, int) { guarded("gridWordDblClick", [this] { wl_subsayExecute(); }); });
}

// Columns 0 to 2 are status, expression (target-language flag) and translation (native-language
// flag); columns 3 to 7 are never shown. The status column is always visible and can be neither
// dragged nor resized. retranslateUi runs this again, so captions and flags follow language
// changes.
void MemorizePage::setupColumns()
{
    struct Def {
        const char *key;
        int width;
        int flag; // 0 none, 1 target, 2 native
        bool bold;
        qint32 colour;
    };
    static const Def defs[] = {
        {"[Glossary Grid]gridStatus_Caption", 80, 0, false, 0},
        {"[Glossary Grid]gridExpression_Caption", 300, 1, true, 0},
        {"[Glossary Grid]gridTranslation_Caption", 350, 2, false, 0x505050},
    };
    const int target = flagIndexOf(configValue(kCfgTargetLanguage));
    const int native = flagIndexOf(configValue(kCfgNativeLanguage));
    for (int i = 0; i < 8; ++i) {
        GridColumn c = gridWord->column(i);
        if (i < 3) {
            const Def &d = defs[i];
            c.caption = localText(QString::fromLatin1(d.key));
            c.imageIndex = d.flag == 1 ? target : d.flag == 2 ? native : -1;
            c.defaultWidth = d.width;
            c.visibility = i == 0 ? KtColumnAlwaysVisible : KtColumnVisible;
            c.draggable = i == 0 ? 0 : 1;
            c.resizable = i == 0 ? 0 : 1;
            c.sortable = 1;
            c.bold = d.bold;
            c.textColor = d.colour;
        } else {
            c.caption.clear();
            c.imageIndex = -1;
            c.defaultWidth = 1;
            c.visibility = KtColumnNeverShown;
            c.draggable = 0;
            c.resizable = 0;
            c.sortable = 0;
        }
        gridWord->setColumn(i, c);
    }
    gridWord->setMenuCaptions(GridView::commonMenuCaptions());
}

void MemorizePage::retranslateUi()
{
    buttonWordLearn->setToolTip(text("[Memorize Toolbar]toolbarStartMemorizingExpression_Hint"));
    buttonWordMy->setToolTip(text("[Memorize Toolbar]toolbarStartMemorizingTranslation_Hint"));
    buttonWordLearn->setIcon(QIcon(flagOf(configValue(kCfgTargetLanguage))));
    buttonWordMy->setIcon(QIcon(flagOf(configValue(kCfgNativeLanguage))));
    const QString levelHint = text("[Memorize Toolbar]toolbarSetLearningLevel_Hint");
    for (int i = 0; i < kMemorizeLevels; ++i) {
        imageLevel[size_t(i)]->setToolTip(levelHint);
        setAccessibleControl(imageLevel[size_t(i)], QAccessible::Button,
                             QStringLiteral("%1: %2").arg(levelHint).arg(i));
    }
    Image24->setToolTip(levelHint);
    wl_giveup->setToolTip(text("[Memorize Toolbar]toolbarStopMemorizing_Hint"));
    wl_subsay->setToolTip(text("[Common Speaker Button]buttonSpeaker_Hint"));
    wl_giveup->setText(wl_giveup->toolTip());
    wl_subsay->setText(wl_subsay->toolTip());
    setupColumns();
    // The language flags are shown only while a drill runs.
    if (m_drill.running())
        showFlags(true, true);
    updateCounter();
}

void MemorizePage::updateVoiceActions() { wl_subsay->setEnabled(voiceMode() != 0); }

// ---- the word list

void MemorizePage::followDocument()
{
    // Every document change first keeps the cached expression order in step with the document,
    // then glossaryChanged refreshes the list or marks it stale. A reset drops the order entirely.
    connect(&m_doc, &GlossaryDocument::entriesAdded, this, [this](const QList<qint32> &ids) {
        followAddedIds(ids);
        glossaryChanged();
    });
    connect(&m_doc, &GlossaryDocument::entryChanged, this, [this](qint32 id) {
        followExpressionChange(id);
        glossaryChanged();
    });
    connect(&m_doc, &GlossaryDocument::entriesRemoved, this, [this](const QList<qint32> &ids) {
        forgetRemovedIds(ids);
        glossaryChanged();
    });
    connect(&m_doc, &GlossaryDocument::reset, this, [this] {
        m_orderValid = false;
        glossaryChanged();
    });
    // A level change leaves the expression order as it is; only which rows are listed changes.
    connect(&m_doc, &GlossaryDocument::levelsChanged, this, [this] { glossaryChanged(); });
}

// Sorts the whole glossary once the way the list sorts its rows by expression (ties keep
// the stored order); every listing takes its rows from this order.
void MemorizePage::buildExpressionOrder()
{
    // Sort keys are built once per record, so the sort compares keys instead of collating strings
    // on every comparison. Equal keys fall back to the stored index, so expressions b, a, a give
    // the order 1, 2, 0.
    const std::vector<GlossaryEntry> &records = m_doc.records();
    const QCollator collator = gridTextCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(records.size());
    for (const GlossaryEntry &record : records)
        keys.push_back(collator.sortKey(record.expression));
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return c != 0 ? c < 0 : a < b;
    });
    // m_orderIds and m_orderExpressions are parallel: entry i of each belongs to the same record.
    m_orderIds.clear();
    m_orderExpressions.clear();
    m_orderIds.reserve(records.size());
    m_orderExpressions.reserve(records.size());
    for (int p : order) {
        m_orderIds.push_back(records[size_t(p)].id);
        m_orderExpressions.push_back(records[size_t(p)].expression);
    }
    m_orderValid = true;
}

// Puts a record into the order where a full sort would put it: after every expression
// that sorts before it, and after equal ones stored before it.
bool MemorizePage::insertIntoOrder(qint32 id)
{
    // Returns false when the id is not in the glossary; callers then invalidate the order. A
    // binary search finds the first entry that does not come before the new one, where "before"
    // means an earlier expression, or an equal expression stored earlier. For example, inserting
    // "b" into a, c gives position 1.
    const Glossary &glossary = m_doc.glossary();
    const qsizetype position = glossary.indexOfId(id);
    if (position < 0)
        return false;
    const QString &expression = glossary.at(position).expression;
    const QCollator collator = gridTextCollator();
    size_t lo = 0, hi = m_orderIds.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = collator.compare(m_orderExpressions[mid], expression);
        if (c < 0 || (c == 0 && glossary.indexOfId(m_orderIds[mid]) < position))
            lo = mid + 1;
        else
            hi = mid;
    }
    m_orderIds.insert(m_orderIds.begin() + qsizetype(lo), id);
    m_orderExpressions.insert(m_orderExpressions.begin() + qsizetype(lo), expression);
    return true;
}

// A few new records take their places in the order; many (an import) sort it again.
void MemorizePage::followAddedIds(const QList<qint32> &ids)
{
    // More than 100 ids leave the order invalid, so the next listing sorts everything once instead
    // of doing that many searches and vector insertions.
    constexpr qsizetype kInsertedAtMost = 100;
    // An order that is already invalid is rebuilt at the next listing, so there is nothing to
    // update.
    if (!m_orderValid)
        return;
    if (ids.size() > kInsertedAtMost) {
        m_orderValid = false;
        return;
    }
    for (qint32 id : ids)
        if (!insertIntoOrder(id)) {
            m_orderValid = false;
            return;
        }
}

// A changed expression moves its record to its new place in the order.
void MemorizePage::followExpressionChange(qint32 id)
{
    // An unchanged expression keeps its place. Otherwise the entry is removed and inserted again,
    // and a failed insertion leaves the order invalid.
    if (!m_orderValid)
        return;
    const qsizetype index = m_doc.glossary().indexOfId(id);
    const auto at = std::find(m_orderIds.begin(), m_orderIds.end(), id);
    if (index < 0 || at == m_orderIds.end()) {
        m_orderValid = false;
        return;
    }
    const size_t place = size_t(at - m_orderIds.begin());
    if (m_orderExpressions[place] == m_doc.glossary().at(index).expression)
        return;
    m_orderIds.erase(m_orderIds.begin() + qsizetype(place));
    m_orderExpressions.erase(m_orderExpressions.begin() + qsizetype(place));
    m_orderValid = insertIntoOrder(id);
}

void MemorizePage::forgetRemovedIds(const QList<qint32> &ids)
{
    if (!m_orderValid)
        return;
    // Compacts both vectors in place and keeps the relative order; ids that are not in the order
    // are ignored.
    const QSet<qint32> gone(ids.begin(), ids.end());
    size_t kept = 0;
    for (size_t i = 0; i < m_orderIds.size(); ++i)
        if (!gone.contains(m_orderIds[i])) {
            m_orderIds[kept] = m_orderIds[i];
            m_orderExpressions[kept] = std::move(m_orderExpressions[i]);
            ++kept;
        }
    m_orderIds.resize(kept);
    m_orderExpressions.resize(kept);
}

// A change made anywhere: the list follows at once while it is shown; a drill keeps its
// words (cards read the records at every question) and the list follows when it stops.
void MemorizePage::glossaryChanged()
{
    // While a drill runs or the tab is hidden, the list is only marked stale; tabActivated or the
    // end of the drill rebuilds it.
    if (m_drill.running() || !isVisible()) {
        m_listStale = true;
        return;
    }
    guarded("ListMemorizeWords", [this] { listMemorizeWords(m_level); });
}

// The list is rebuilt when the glossary changed since it was built; changes made while the
// tab is shown reach it at once.
void MemorizePage::tabActivated()
{
    // Called from showEvent and from the window when the tab becomes current.
    if (m_listStale && !m_drill.running())
        listMemorizeWords(m_level);
}

void MemorizePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tabActivated();
}

// Loads the document if needed and remembers the focused record's id. It rebuilds the order when
// the order is invalid or its length differs from the document's. Walking the order, it skips ids
// that are gone and records not listed for the level, and builds the sentence markers in parallel.
// setPresorted tells the grid the rows already follow column 1. The remembered record is focused
// again if it is still listed, otherwise row 0.
void MemorizePage::listMemorizeWords(int level)
{
    m_doc.ensureLoaded();
    const int focused = gridWord->focusedRow();
    // An id of 0 stands for "no focused row" here.
    const qint32 focusedId = focused >= 0 ? gridWord->glossaryModel()->idAt(focused) : 0;
    gridWord->clear();
    if (!m_orderValid || m_orderIds.size() != size_t(m_doc.size()))
        buildExpressionOrder();
    const Glossary &glossary = m_doc.glossary();
    std::vector<qint32> ids;
    std::vector<quint8> hasSentences;
    ids.reserve(m_orderIds.size());
    hasSentences.reserve(m_orderIds.size());
    for (qint32 id : m_orderIds) {
        const qsizetype index = glossary.indexOfId(id);
        if (index < 0 || !memorizeListed(glossary.at(index), level))
            continue;
        ids.push_back(id);
        hasSentences.push_back(notBlank(glossary.at(index).sentences) ? 1 : 0);
    }
    gridWord->addGlossaryIds(ids, &hasSentences);
    gridWord->setPresorted(1, Qt::AscendingOrder);
    m_listStale = false;
    // the row looked at before stays in focus when it is still listed
    int position = 0;
    if (focusedId != 0) {
        const GlossaryGridModel *model = gridWord->glossaryModel();
        for (int p = 0; p < model->rowCount(); ++p)
            if (model->idAt(p) == focusedId) {
                position = p;
                break;
            }
    }
    if (gridWord->rowCount() > 0)
        gridWord->selectRow(position);
    else
        m_speakText.clear();
    const bool any = gridWord->rowCount() > 0;
    // The start buttons are enabled only when rows are listed and no drill runs.
    buttonWordLearn->setEnabled(any && !m_drill.running());
    buttonWordMy->setEnabled(any && !m_drill.running());
    updateCounter();
}

QString MemorizePage::counterText() const
{
    // During a drill only the question number is shown, such as "7."; otherwise the text reads
    // like "3 / 10 (50)": focused position, listed rows, records in the document.
    if (m_drill.running())
        return QString::number(m_drill.questionNumber()) + QLatin1Char('.');
    const int focused = gridWord->focusedRow();
    return QStringLiteral("%1 / %2 (%3)")
        .arg(focused < 0 ? 0 : focused + 1)
        .arg(gridWord->rowCount())
        .arg(m_doc.size());
}

void MemorizePage::updateCounter() { counterPanel2->setText(counterText()); }

void MemorizePage::gridWordRowChange(int row, int subRow)
{
    updateCounter();
    if (row < 0)
        return;
    // A main row gives its expression, a sub-row its child text.
    m_speakText = subRow < 0 ? gridWord->glossary(row).expression : gridWord->gridModel()->childText(row, subRow);
}

void MemorizePage::speak(const QString &text)
{
    // Blank text is never spoken; the environment's speak callback takes precedence over the voice
    // slots.
    if (text.trimmed().isEmpty())
        return;
    if (m_env.speak)
        m_env.speak(text);
    else if (m_env.voiceSlots)
        m_env.voiceSlots->speakExpression(text);
}

void MemorizePage::wl_subsayExecute()
{
    if (voiceMode() != 0)
        speak(m_speakText);
}

// ---- the level images

void MemorizePage::showLevelImages(int level)
{
    // Image 0 never gets a picture. Images 1 to level show "on" and the rest show "off"; level 3,
    // for example, lights images 1, 2 and 3.
    m_shownLevel = level;
    const qreal dpr = devicePixelRatioF();
    const QPixmap on = memorizePicture(QStringLiteral("level_on"), QSize(16, 16), dpr);
    const QPixmap off = memorizePicture(QStringLiteral("level_off"), QSize(16, 16), dpr);
    for (int i = 1; i < kMemorizeLevels; ++i)
        imageLevel[size_t(i)]->setPixmap(i <= level ? on : off);
}

// Ignored during a drill. The clicked level becomes m_level, which a hover preview returns to, and
// the list is built for it.
void MemorizePage::levelClicked(int image)
{
    if (m_drill.running())
        return;
    m_level = image;
    showLevelImages(image);
    listMemorizeWords(image);
}

void MemorizePage::levelEntered(int image)
{
    if (m_drill.running())
        return;
    // A hover only previews the level; m_level stays unchanged.
    m_levelHover[size_t(image)] = true;
    showLevelImages(image);
}

void MemorizePage::levelLeft(int image)
{
    if (m_drill.running())
        return;
    m_levelHover[size_t(image)] = false;
    // The shown level goes back to m_level only when no image is hovered any more, so leaving one
    // image after entering another keeps the preview.
    if (std::none_of(m_levelHover.begin(), m_levelHover.end(), [](bool h) { return h; }))
        showLevelImages(m_level);
}

} // namespace verbo
