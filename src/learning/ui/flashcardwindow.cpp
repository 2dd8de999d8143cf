/*
 * Runs the flashcards tool window: a card tab with a toolbar and a FlashcardView, and a starred
 * tab holding a grid of starred entries. Entries come from the glossary document when one is
 * given, and its change signals are followed; otherwise they come from the environment loader.
 * m_deck builds an order from the filter days, the starred-only flag, the current time and the
 * random source, and moveCard walks that order. Each shown card fills m_sides, the texts that the
 * dots and the space bar leaf through, with m_side as the one in view. The starred list lives as
 * text in m_savedStarred and is written back through the environment on each toggle and on close.
 */
#include "learning/ui/flashcardwindow.h"

#include "core/glossarydocument.h"

#include "core/datetime.h"
#include "core/localisation.h"
#include "learning/exercises.h"
#include "learning/learningglossary.h"
#include "learning/learningpictures.h"
#include "learning/ui/flashcardpictures.h"
#include "learning/ui/flashcardview.h"
#include "learning/ui/learningmenus.h"
#include "widgets/skin.h"
#include "widgets/ui/gridview.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Both tables run in parallel with m_filters and kTimeFilterDays: position i names the filter
// action and its caption key, and matches the day count that filterDays reads.
const char *const kFilterNames[] = {"fc_alltime",    "fc_last24h",    "fc_last7days",
                                    "fc_last14days", "fc_last30days", "fc_last90days"};
const char *const kFilterCaptions[] = {"menuSettings_AllTimes_Caption",   "menuSettings_Last24Hours_Caption",
                                       "menuSettings_Last7Days_Caption",  "menuSettings_Last14Days_Caption",
                                       "menuSettings_Last30Days_Caption", "menuSettings_Last90Days_Caption"};

QString text(const QString &section, const char *name)
{
    // Looks up the key "[section]name" in the localised texts.
    return localText(QLatin1Char('[') + section + QLatin1Char(']') + QLatin1String(name));
}

// The two leading spaces indent the settings menu captions.
QString menuCaption(const QString &text) { return QStringLiteral("  ") + text; }

} // namespace

FlashcardWindow::FlashcardWindow(Environment env, QWidget *owner) : ToolWindow(owner), m_env(std::move(env))
{
    setObjectName(QStringLiteral("wndZefFlashCard"));
    // A missing clock falls back to nowDateTime. A missing random source is replaced by a
    // clock-seeded one that the window owns through m_ownRandom.
    if (!m_env.now)
        m_env.now = [] { return nowDateTime(); };
    if (!m_env.random) {
        m_ownRandom = std::make_unique<StdRandomSource>(StdRandomSource::clockSeed());
        m_env.random = m_ownRandom.get();
    }
    // The help caption button appears only when an openHelp callback is given.
    setCaptionButtons(CaptionButtons{true, true, true, bool(m_env.openHelp)});
    resize(680, 470);
    connect(this, &ToolWindow::commandClick, this, [this] {
        if (m_env.openHelp)
            m_env.openHelp();
    });

    // The actions must exist before buildCardTab, which looks them up by name to fill the toolbar
    // and the buttons.
    buildActions();
    m_tabs = new QTabWidget(clientArea());
    m_tabs->setObjectName(QStringLiteral("ZefTab"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_tabs->setPalette(lightPagePalette(m_tabs->palette()));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    buildCardTab();
    buildStarredTab();
    // Going back to the card tab ends any running slide and gives the view keyboard focus, so the
    // arrow and space keys work again.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            m_view->finishSlide();
            m_view->setFocus();
        }
    });

    // Read once here. prepareForShow applies it to each rebuilt deck.
    m_savedStarred = m_env.loadStarred ? m_env.loadStarred() : QString();
    m_tabs->setCurrentIndex(0);
    retranslateUi();
    updateEnabling();
    followGlossary();
}

void FlashcardWindow::followGlossary()
{
    // Only the glossary document is followed. With just loadGlossary, the cards change only when
    // the window is shown again.
    if (!m_env.glossary)
        return;
    connect(m_env.glossary, &GlossaryDocument::entryChanged, this, &FlashcardWindow::showChangedCard);
    connect(m_env.glossary, &GlossaryDocument::entriesAdded, this, &FlashcardWindow::reloadCards);
    connect(m_env.glossary, &GlossaryDocument::entriesRemoved, this, &FlashcardWindow::reloadCards);
    connect(m_env.glossary, &GlossaryDocument::reset, this, &FlashcardWindow::reloadCards);
}

std::vector<GlossaryEntry> FlashcardWindow::glossaryCards() const
{
    if (m_env.glossary) {
        // ensureLoaded runs before records() is read.
        m_env.glossary->ensureLoaded();
        return m_env.glossary->records();
    }
    return m_env.loadGlossary ? m_env.loadGlossary() : std::vector<GlossaryEntry>();
}

void FlashcardWindow::showChangedCard(qint32 id)
{
    // Ignores ids that are gone from the glossary and changes that updateCard turns down. A
    // starred grid row is replaced with the updated entry.
    const qsizetype index = m_env.glossary->glossary().indexOfId(id);
    if (index < 0 || !m_deck.updateCard(m_env.glossary->glossary().at(index)))
        return;
    const GlossaryEntry &card = m_deck.cards()[size_t(m_deck.cardIndexOfId(id))];
    if (m_deck.isStarred(id)) {
        removeStarredRow(id);
        addStarredRow(card);
    }
    const GlossaryEntry *current = m_deck.current();
    if (!current || current->id != id)
        return;
    // the card in view takes the new texts at once, on the side it shows
    m_sides = cardSides(*current);
    // A card that now has fewer sides keeps its last side. If it has no sides, m_side becomes -1
    // and the old text stays.
    m_side = std::min(m_side, int(m_sides.size()) - 1);
    if (m_side >= 0)
        m_view->showText(m_sides[size_t(m_side)].text, FlashcardView::Slide::None);
    m_view->setDots(int(m_sides.size()), m_side);
    m_view->setSign(drawSignPicture(signPictureIndex(current->expression)));
    refreshMeaning();
}

void FlashcardWindow::reloadCards()
{
    // Reads the starred ids off the deck before setCards replaces the entries, so stars set in
    // this session survive the reload.
    if (!isVisible())
        return; // the next show reads the glossary anyway
    const qint32 shownId = m_deck.current() ? m_deck.current()->id : -1;
    m_savedStarred = m_deck.starredText();
    m_deck.setCards(glossaryCards());
    buildDeck();
    m_deck.setStarredText(m_savedStarred);
    // Saving the text again keeps m_savedStarred equal to what the deck accepted.
    m_savedStarred = m_deck.starredText();
    setupGrid();
    for (qint32 id : m_deck.starred())
        addStarredRow(m_deck.cards()[size_t(m_deck.cardIndexOfId(id))]);
    m_grid->selectFirst();
    // the learner stays at the card in view while it still exists
    const auto &order = m_deck.order();
    const int shownCard = m_deck.cardIndexOfId(shownId);
    // Stepping forward is tried only when the shown id is in the new order, so the loop ends. If
    // the filter now hides that card, the deck stays at its start.
    const auto at = std::find(order.begin(), order.end(), shownCard);
    if (shownCard >= 0 && at != order.end())
        while (m_deck.current() == nullptr || m_deck.current()->id != shownId)
            m_deck.move(true);
    if (m_deck.current())
        m_deck.move(false); // moveCard steps forward onto it again
    // Direction 0 moves forward, sliding the card in from below.
    moveCard(0);
}

FlashcardWindow::~FlashcardWindow() = default;

QAction *FlashcardWindow::action(const QString &name) const
{
    // Linear search by object name; an unknown name returns null. Every name looked up elsewhere
    // must be one that buildActions made.
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void FlashcardWindow::buildActions()
{
    // Parents each action to the window and records it in m_actions so action() can find it by
    // name.
    auto make = [this](const char *name, bool checkable = false) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        m_actions.append(a);
        return a;
    };
    using FlashcardPictures::Glyph;
    QAction *shuffle = make("fc_shuffle");
    shuffle->setIcon(FlashcardPictures::toolbarIcon(Glyph::Shuffle));
    connect(shuffle, &QAction::triggered, this, [this] { rebuildAndShowFirst(); });
    QAction *prev = make("fc_prev");
    prev->setIcon(FlashcardPictures::toolbarIcon(Glyph::Previous));
    // Direction 1 is backward and 0 is forward, so prev moves back and next moves on.
    connect(prev, &QAction::triggered, this, [this] { moveCard(1); });
    QAction *next = make("fc_next");
    next->setIcon(FlashcardPictures::toolbarIcon(Glyph::Next));
    connect(next, &QAction::triggered, this, [this] { moveCard(0); });
    QAction *say = make("fc_say");
    say->setIcon(QIcon(QPixmap::fromImage(skinImages().buttonSpeaker)));
    connect(say, &QAction::triggered, this, [this] { this->say(); });
    QAction *settings = make("fc_settings");
    settings->setIcon(FlashcardPictures::toolbarIcon(Glyph::Settings));

    m_settingsMenu = newSkinnedMenu(this, "menuSettings");
    QAction *reveal = make("fc_showmeaning", true);
    connect(reveal, &QAction::triggered, this, [this] { refreshMeaning(); });
    QAction *swap = make("fc_swap", true);
    connect(swap, &QAction::triggered, this, [this] { swapChanged(); });
    m_settingsMenu->addAction(reveal);
    m_settingsMenu->addAction(swap);
    m_settingsMenu->addSeparator();
    // The filters are exclusive checkable actions; picking one rebuilds the deck and shows its
    // first card.
    m_filterGroup = new QActionGroup(this);
    m_filterGroup->setExclusive(true);
    for (const char *name : kFilterNames) {
        QAction *filter = make(name, true);
        m_filterGroup->addAction(filter);
        m_filters.append(filter);
        m_settingsMenu->addAction(filter);
        connect(filter, &QAction::triggered, this, [this] { rebuildAndShowFirst(); });
    }
    // The all-time filter is checked from the start, so filterDays has a checked entry.
    m_filters.first()->setChecked(true);
    m_settingsMenu->addSeparator();
    QAction *starred = make("fc_onlystarred", true);
    connect(starred, &QAction::triggered, this, [this] { rebuildAndShowFirst(); });
    m_settingsMenu->addAction(starred);
    settings->setMenu(m_settingsMenu);
}

void FlashcardWindow::buildCardTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabFlashcards"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);

    m_toolbar = new QToolBar(page);
    m_toolbar->setObjectName(QStringLiteral("toolbarFlashcards"));
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setFocusPolicy(Qt::NoFocus);
    m_toolbar->addAction(action(QStringLiteral("fc_shuffle")));
    m_toolbar->addSeparator();
    m_toolbar->addAction(action(QStringLiteral("fc_prev")));
    m_toolbar->addAction(action(QStringLiteral("fc_next")));
    m_toolbar->addSeparator();

    m_speaker = new QToolButton(m_toolbar);
    m_speaker->setObjectName(QStringLiteral("buttonSpeaker"));
    m_speaker->setDefaultAction(action(QStringLiteral("fc_say")));
    m_speaker->setIconSize(QSize(24, 24));
    m_speaker->setFocusPolicy(Qt::NoFocus);
    // The voice menu is optional. When there is one, the button splits into the say action and a
    // drop-down arrow.
    if (QMenu *voices = newVoiceMenu(m_speaker, m_env.voiceActions)) {
        m_speaker->setMenu(voices);
        m_speaker->setPopupMode(QToolButton::MenuButtonPopup);
    }
    m_toolbar->addWidget(m_speaker);

    m_settingsButton = new QToolButton(m_toolbar);
    m_settingsButton->setObjectName(QStringLiteral("buttonSettings"));
    m_settingsButton->setDefaultAction(action(QStringLiteral("fc_settings")));
    m_settingsButton->setPopupMode(QToolButton::InstantPopup);
    m_settingsButton->setIconSize(QSize(24, 24));
    m_settingsButton->setFocusPolicy(Qt::NoFocus);
    m_toolbar->addWidget(m_settingsButton);
    layout->addWidget(m_toolbar);

    m_view = new FlashcardView(page);
    m_view->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_view, 1);
    // Left click and wheel-down turn to the next card, wheel-up to the previous one, right click
    // speaks, and hovering a dot shows that side.
    connect(m_view, &FlashcardView::leftReleased, this, [this] { moveCard(0); });
    connect(m_view, &FlashcardView::rightReleased, this, [this] { say(); });
    connect(m_view, &FlashcardView::starClicked, this, [this] { toggleStar(); });
    connect(m_view, &FlashcardView::wheelNext, this, [this] { moveCard(0); });
    connect(m_view, &FlashcardView::wheelPrevious, this, [this] { moveCard(1); });
    connect(m_view, &FlashcardView::dotEntered, this, [this](int i) { showSide(i); });
    m_tabs->addTab(page, QString());
}

void FlashcardWindow::buildStarredTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabStarred"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    m_grid = new GridView(page);
    m_grid->setObjectName(QStringLiteral("gridStarred"));
    layout->addWidget(m_grid);
    // A double click speaks the row's expression, but only when speech is available and the
    // expression is not empty.
    connect(m_grid, &GridView::onCellDblClick, this, [this](int row, int, int) {
        const GlossaryEntry card = m_grid->glossary(row);
        if (canSpeak() && !card.expression.isEmpty())
            m_env.speak(card.expression);
    });
    m_tabs->addTab(page, QString());
    setupGrid();
}

void FlashcardWindow::setupGrid()
{
    m_grid->setup(KtGridGlossary);
    // Columns 3 to 7 get a width of 1. Column 0 has no caption, and columns 1 and 2 get localised
    // captions plus the target and native flag images.
    const int widths[] = {80, 230, 250, 1, 1, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        GridColumn c = m_grid->column(i);
        c.defaultWidth = widths[i];
        if (i == 0)
            c.caption.clear();
        else if (i == 1) {
            c.caption = text(QStringLiteral("Glossary Grid"), "gridExpression_Caption");
            c.imageIndex = m_env.targetFlag;
        } else if (i == 2) {
            c.caption = text(QStringLiteral("Glossary Grid"), "gridTranslation_Caption");
            c.imageIndex = m_env.nativeFlag;
        }
        m_grid->setColumn(i, c);
    }
    m_grid->setMenuCaptions(GridView::commonMenuCaptions());
}

void FlashcardWindow::retranslateUi()
{
    // Re-reads every localised text: the caption, tab names, help lines, action texts and grid
    // captions. It ends with refreshMeaning because the default status text may be localised too.
    setCaption(text(QStringLiteral("Tray Popup Menu"), "menuTray_Flashcards_Caption") + QStringLiteral(" - ") +
               QStringLiteral("Verbosaurian"));
    const QString window = QStringLiteral("Flashcards Window");
    const QString toolbar = QStringLiteral("Flashcards Toolbar");
    m_tabs->setTabText(0, text(window, "tabFlashcards_Caption"));
    m_tabs->setTabText(1, text(window, "tabStarred_Caption"));
    m_view->setHelpLines({text(window, "labelLeftClick_Caption"), text(window, "labelRightClick_Caption"),
                          text(window, "labelMouseWheel_Caption")});
    action(QStringLiteral("fc_shuffle"))->setText(text(toolbar, "toolbarShuffle_Hint"));
    action(QStringLiteral("fc_prev"))->setText(text(toolbar, "toolbarPrev_Hint"));
    action(QStringLiteral("fc_next"))->setText(text(toolbar, "toolbarNext_Hint"));
    action(QStringLiteral("fc_say"))->setText(text(QStringLiteral("Common Speaker Button"), "buttonSpeaker_Hint"));
    action(QStringLiteral("fc_settings"))->setText(text(toolbar, "toolbarSettings_Hint"));
    action(QStringLiteral("fc_showmeaning"))->setText(menuCaption(text(toolbar, "menuSettings_Reveal_Caption")));
    action(QStringLiteral("fc_swap"))->setText(menuCaption(text(toolbar, "menuSettings_Swap_Caption")));
    for (int i = 0; i < m_filters.size(); ++i)
        m_filters[i]->setText(menuCaption(text(QStringLiteral("Common Settings Menu"), kFilterCaptions[i])));
    action(QStringLiteral("fc_onlystarred"))->setText(menuCaption(text(toolbar, "menuSettings_Starred_Caption")));
    m_view->setStarName(text(toolbar, "menuSettings_Starred_Caption"));
    const QString grid = QStringLiteral("Glossary Grid");
    GridColumn expression = m_grid->column(1);
    expression.caption = text(grid, "gridExpression_Caption");
    m_grid->setColumn(1, expression);
    GridColumn translation = m_grid->column(2);
    translation.caption = text(grid, "gridTranslation_Caption");
    m_grid->setColumn(2, translation);
    m_grid->setMenuCaptions(GridView::commonMenuCaptions());
    refreshMeaning();
}

void FlashcardWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // Only shows that the program asks for reset the window. Spontaneous shows from the window
    // system leave it as it was.
    if (!event->spontaneous())
        prepareForShow();
}

void FlashcardWindow::prepareForShow()
{
    // Each show starts from the defaults: the card tab, reveal, swap and starred-only off, and the
    // all-time filter. It then reloads entries and starred rows and shows the first card.
    m_tabs->setCurrentIndex(0);
    action(QStringLiteral("fc_showmeaning"))->setChecked(false);
    action(QStringLiteral("fc_swap"))->setChecked(false);
    action(QStringLiteral("fc_onlystarred"))->setChecked(false);
    m_filters.first()->setChecked(true);
    m_deck.setCards(glossaryCards());
    buildDeck();
    // the stored starred list keeps only the ids of existing expressions
    m_deck.setStarredText(m_savedStarred);
    m_savedStarred = m_deck.starredText();
    setupGrid();
    for (qint32 id : m_deck.starred())
        addStarredRow(m_deck.cards()[size_t(m_deck.cardIndexOfId(id))]);
    m_grid->selectFirst();
    moveCard(0);
    m_view->setFocus();
}

int FlashcardWindow::filterDays() const
{
    // Returns the day count of the checked filter, or 0 if none is checked.
    for (int i = 0; i < m_filters.size(); ++i)
        if (m_filters[i]->isChecked())
            return kTimeFilterDays[size_t(i)];
    return 0;
}

// Speech needs a speak callback and, when a voice mode is reported, a non-zero mode.
bool FlashcardWindow::canSpeak() const { return m_env.speak && (!m_env.voiceMode || m_env.voiceMode() != 0); }

void FlashcardWindow::buildDeck()
{
    m_deck.build(filterDays(), action(QStringLiteral("fc_onlystarred"))->isChecked(), m_env.now(), *m_env.random);
    m_sides.clear();
    m_side = 0;
    // A new order makes the old sides and the card in view meaningless, so the view is cleared. An
    // empty deck then shows "0/0" and an empty star, since moveCard will show nothing.
    m_view->clearCard();
    if (m_deck.isEmpty()) {
        m_view->setCounter(QStringLiteral("0/0"));
        m_view->setStar(false);
    }
    refreshMeaning();
    updateEnabling();
}

void FlashcardWindow::rebuildAndShowFirst()
{
    buildDeck();
    moveCard(0);
}

void FlashcardWindow::updateEnabling()
{
    const bool cards = !m_deck.isEmpty();
    for (const char *name : {"fc_shuffle", "fc_next", "fc_prev"})
        action(QLatin1String(name))->setEnabled(cards);
    action(QStringLiteral("fc_say"))->setEnabled(cards && canSpeak());
}

void FlashcardWindow::moveCard(int direction)
{
    // 0 moves forward with a slide from below, and any other value moves backward with a slide
    // from above. Nothing changes when the deck cannot move, for example when it is empty.
    if (!m_deck.move(direction == 0))
        return;
    const GlossaryEntry &card = *m_deck.current();
    const bool swap = action(QStringLiteral("fc_swap"))->isChecked();
    m_view->showText(cardFrontText(card, swap),
                     direction == 0 ? FlashcardView::Slide::FromBelow : FlashcardView::Slide::FromAbove);
    m_sides = cardSides(card);
    // The front side depends on swap, and the dots start at that side.
    m_side = cardFrontSide(card, swap);
    m_view->setDots(int(m_sides.size()), m_side);
    refreshMeaning();
    m_view->setSign(drawSignPicture(signPictureIndex(card.expression)));
    // The counter is 1-based: position 0 in a deck of 12 shows "1/12".
    m_view->setCounter(QString::number(m_deck.position() + 1) + QLatin1Char('/') + QString::number(m_deck.size()));
    m_view->setStar(m_deck.isStarred(card.id));
}

void FlashcardWindow::showSide(int i)
{
    // Ignores out-of-range sides and the side already shown. A later side slides in from the
    // right, an earlier one from the left.
    if (i < 0 || i >= int(m_sides.size()) || i == m_side)
        return;
    m_view->showText(m_sides[size_t(i)].text,
                     i > m_side ? FlashcardView::Slide::FromRight : FlashcardView::Slide::FromLeft);
    m_side = i;
    m_view->setDots(int(m_sides.size()), m_side);
}

void FlashcardWindow::swapChanged()
{
    const GlossaryEntry *card = m_deck.current();
    if (card) {
        // With swap on, it jumps to the swapped front side only if the card has a translation.
        // With swap off, it goes back to side 0.
        if (action(QStringLiteral("fc_swap"))->isChecked()) {
            if (!card->translation.isEmpty())
                showSide(cardFrontSide(*card, true));
        } else {
            showSide(0);
        }
    }
    refreshMeaning();
}

void FlashcardWindow::refreshMeaning()
{
    const GlossaryEntry *card = m_deck.current();
    // The status bar shows the meaning only while reveal is checked and a card is in view;
    // otherwise it shows the default status text.
    if (action(QStringLiteral("fc_showmeaning"))->isChecked() && card)
        setStatusText(cardMeaningText(*card, action(QStringLiteral("fc_swap"))->isChecked()));
    else
        setStatusText(m_env.defaultStatusText ? m_env.defaultStatusText() : QString());
}

void FlashcardWindow::toggleStar()
{
    const GlossaryEntry *card = m_deck.current();
    if (!card)
        return;
    // toggleStar returns the new state, and the grid gains or loses the row to match.
    const bool starred = m_deck.toggleStar(card->id);
    m_view->setStar(starred);
    if (starred)
        addStarredRow(*card);
    else
        removeStarredRow(card->id);
    m_savedStarred = m_deck.starredText();
    // written at once: the program may end from the tray or the session with this window open
    if (m_env.saveStarred)
        m_env.saveStarred(m_savedStarred);
}

void FlashcardWindow::addStarredRow(const GlossaryEntry &card)
{
    GlossaryEntry row = card;
    // The grid row is added without the entry's derived data.
    row.derived.clear();
    m_grid->addGlossary(row);
}

void FlashcardWindow::removeStarredRow(qint32 id)
{
    // Searches by display position but deletes by the row's own rowNumber, and removes only the
    // first row whose id matches.
    for (int position = 0; position < m_grid->rowCount(); ++position) {
        const GlossaryEntry row = m_grid->glossary(position);
        if (row.id == id) {
            m_grid->deleteRow(row.rowNumber);
            return;
        }
    }
}

void FlashcardWindow::say()
{
    // Speaks the speech text of the side in view, so after leafing through the sides a different
    // text is spoken.
    if (!m_deck.current() || !canSpeak() || m_side < 0 || m_side >= int(m_sides.size()))
        return;
    m_env.speak(m_sides[size_t(m_side)].speech);
}

void FlashcardWindow::keyPressEvent(QKeyEvent *event)
{
    // These keys act only on the card tab; other keys and other tabs fall through to the tool
    // window.
    if (m_tabs->currentIndex() == 0) {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            moveCard(0);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            moveCard(1);
            return;
        case Qt::Key_Space:
            // leafs through the sides of the card
            if (!m_sides.empty())
                showSide(m_side + 1 < int(m_sides.size()) ? m_side + 1 : 0);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            say();
            return;
        default:
            break;
        }
    }
    ToolWindow::keyPressEvent(event);
}

bool FlashcardWindow::queryClose()
{
    // Ends any slide and saves the starred list. Closing is never refused.
    m_view->finishSlide();
    if (m_env.saveStarred)
        m_env.saveStarred(m_savedStarred);
    return true;
}

} // namespace verbo
