// FlashcardWindow: leafing through the glossary one expression at a time. The first tab
// shows the card with its toolbar (shuffle, previous, next, pronounce, settings); the second
// lists the starred expressions. Filters and settings reset each time the window is shown;
// the starred list is written back when the window closes.
#pragma once

#include "core/randomsource.h"
#include "core/records.h"
#include "learning/flashcarddeck.h"
#include "widgets/ui/toolwindow.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace verbo {

class GridView;
class FlashcardView;
class GlossaryDocument;

class FlashcardWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Environment {
        // The program's glossary: the cards follow its changes while the window is open.
        GlossaryDocument *glossary = nullptr;
        // Without a document: every expression, in file order.
        std::function<std::vector<GlossaryEntry>()> loadGlossary;
        std::function<QString()> loadStarred; // the stored starred list
        std::function<void(const QString &)> saveStarred; // stores it and saves the configuration
        std::function<void(const QString &)> speak; // pronounces an expression; may be empty
        std::function<int()> voiceMode; // 0: no pronouncing at all
        QList<QAction *> voiceActions; // the two voice slots of the speaker menu
        std::function<void()> openHelp; // the manual at the flashcards chapter
        std::function<QString()> defaultStatusText;
        std::function<DateTime()> now; // default: the system clock
        RandomSource *random = nullptr; // default: seeded from the clock
        int targetFlag = -1; // flag pictures of the grid header
        int nativeFlag = -1;
    };

    explicit FlashcardWindow(Environment env, QWidget *owner = nullptr);
    ~FlashcardWindow() override;

    // Commands (the toolbar's and the menu's actions run these).
    void buildDeck();
    void moveCard(int direction); // 0 next, 1 previous
    void showSide(int i);
    void toggleStar();
    void say();

    const FlashcardDeck &deck() const { return m_deck; }
    int currentSide() const { return m_side; }
    FlashcardView *cardView() const { return m_view; }
    GridView *starredGrid() const { return m_grid; }
    QTabWidget *tabs() const { return m_tabs; }
    QAction *action(const QString &name) const;

    void retranslateUi() override;

protected:
    bool queryClose() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildActions();
    void followGlossary();
    std::vector<GlossaryEntry> glossaryCards() const;
    // The glossary changed elsewhere: one card's texts, or the whole set of cards.
    void showChangedCard(qint32 id);
    void reloadCards();
    void buildCardTab();
    void buildStarredTab();
    void setupGrid();
    void prepareForShow();
    void rebuildAndShowFirst();
    void swapChanged();
    void refreshMeaning();
    void updateEnabling();
    void addStarredRow(const GlossaryEntry &card);
    void removeStarredRow(qint32 id);
    int filterDays() const;
    bool canSpeak() const;

    Environment m_env;
    std::unique_ptr<RandomSource> m_ownRandom;
    FlashcardDeck m_deck;
    QString m_savedStarred;
    std::vector<CardSide> m_sides;
    int m_side = 0;

    QTabWidget *m_tabs = nullptr;
    QToolBar *m_toolbar = nullptr;
    QToolButton *m_speaker = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    QList<QAction *> m_actions;
    QList<QAction *> m_filters;
    FlashcardView *m_view = nullptr;
    GridView *m_grid = nullptr;
};

} // namespace verbo
