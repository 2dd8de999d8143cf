// The Memorize tab of the workspace: the word list of a highest learning level and the
// timed drill over it, with the question at the top, five cards scattered below the
// toolbar, the question clock and the score.
#pragma once

#include "workspace/memorizedrill.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;

namespace verbo {

class GlossaryDocument;
class GridView;
class RandomSource;

enum class CardState { Hidden, Normal, Right, Wrong, Hover };

// The text as it fits a box in this font: wrapped at word boundaries (inside a word when
// one word is wider than the box) and cut after the last whole line that fits, which
// then ends with an ellipsis.
QString fitTextToBox(const QString &text, const QFont &font, QSize box);

class MemorizePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopBandHeight = 80;
    static constexpr int kTextInset = 15; // the card text's box inside the card
    static constexpr int kTextWidth = 320;
    static constexpr int kTextHeight = 111;

    // document: the glossary the workspace shows (records are read by id at every question).
    MemorizePage(WorkspaceEnvironment env, GlossaryDocument &document, QWidget *parent = nullptr);
    ~MemorizePage() override;

    // --- the operations of the tab
    void listMemorizeWords(int level);
    void showLevelImages(int level);
    void startMemorizing(bool askExpression);
    void stopMemorizing();
    void dealQuestion();
    void showScore();
    void setCardState(CardState state, int card, const QString &text = QString());
    void setClockSegment(int segment, int stage);
    // The workspace's 100 ms timer: the question clock catches up with the time passed.
    void clockTick();
    // The tab became the active one: the list follows glossary changes made meanwhile.
    void tabActivated();
    void retranslateUi();
    void updateVoiceActions();

    // --- state
    int level() const { return m_level; }
    bool levelHover(int image) const { return m_levelHover[size_t(image)]; }
    // The level the five level images show now (a hovered preview or the level).
    int shownLevel() const { return m_shownLevel; }
    const MemorizeDrill &drill() const { return m_drill; }
    CardState cardState(int card) const { return m_cardStates[size_t(card)]; }
    // The whole text of a card (its label may show it cut to fit).
    QString cardText(int card) const { return m_cardTexts[size_t(card)]; }
    QString questionText() const { return m_questionText; }
    QString speakText() const { return m_speakText; }
    int clockStage(int segment) const { return m_clockStages[size_t(segment)]; }
    QString counterText() const;
    // Where the cards are: the card area's top (the separator line) and the tab's size.
    int separatorTop() const;
    const CardPlacing &lastPlacing() const { return m_lastPlacing; }

    // --- controls, named as their objectName
    QWidget *panelWord = nullptr;
    QLabel *labelAsk = nullptr;
    QLabel *flagAsk = nullptr;
    QLabel *flagAns = nullptr;
    std::array<QLabel *, kClockSegments> imageTimer{};
    QLabel *imageIndex = nullptr;
    QLabel *labelIndex = nullptr;
    QLabel *labelPoints = nullptr;
    QLabel *counterPanel2 = nullptr;
    QToolBar *toolbar = nullptr;
    QToolButton *buttonWordLearn = nullptr;
    QToolButton *buttonWordMy = nullptr;
    std::array<QLabel *, kMemorizeLevels> imageLevel{};
    QLabel *Image24 = nullptr;
    QAction *wl_subsay = nullptr;
    QAction *wl_giveup = nullptr;
    QLabel *imageWordSep = nullptr;
    std::array<QLabel *, kMemorizeCards> imageWordPanel{};
    std::array<QLabel *, kMemorizeCards> labelWord{};
    std::array<QLabel *, kMemorizeCards> labelWordsh{};
    GridView *gridWord = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createTopBand();
    void createToolbar();
    void createCards();
    void createGrid();
    void setupColumns();
    void followDocument();
    void glossaryChanged();
    void buildExpressionOrder();
    bool insertIntoOrder(qint32 id);
    void followAddedIds(const QList<qint32> &ids);
    void followExpressionChange(qint32 id);
    void forgetRemovedIds(const QList<qint32> &ids);
    void updateCounter();
    void gridWordRowChange(int row, int subRow);
    void speak(const QString &text);
    void wl_subsayExecute();
    void showFlags(bool askShown, bool ansShown);
    void setQuestionText(const QString &text);
    void fitQuestion();
    QString recordText(qint32 id, bool expression) const;
    qint64 now() const;
    int voiceMode() const;
    QString configValue(int number) const;
    void guarded(const char *what, const std::function<void()> &job);
    // events of the cards and the level images
    void cardPressed(int card);
    void cardClicked(int card);
    void cardEntered(int card);
    void cardLeft(int card);
    void levelClicked(int image);
    void levelEntered(int image);
    void levelLeft(int image);
    void applyClockStep(const ClockStep &step);

    WorkspaceEnvironment m_env;
    GlossaryDocument &m_doc;
    std::shared_ptr<RandomSource> m_random;
    QElapsedTimer m_elapsed;
    MemorizeDrill m_drill;
    CardPlacing m_lastPlacing;
    int m_level = 5;
    int m_shownLevel = -1;
    std::array<bool, kMemorizeLevels> m_levelHover{};
    std::array<CardState, kMemorizeCards> m_cardStates{};
    std::array<QString, kMemorizeCards> m_cardTexts;
    std::array<int, kClockSegments> m_clockStages{};
    QString m_questionText;
    QString m_speakText;
    qint64 m_questionStart = 0;
    int m_pressDealt = -1; // the card whose press dealt the open question: its click never answers
    bool m_listStale = false; // the glossary changed while the list was not shown
    // The glossary's ids in the list's order (expression, ascending, as the grid sorts)
    // with the expressions they were sorted by. Changes of a few records move them to
    // their places; only a change of the whole glossary (an import) sorts it again.
    std::vector<qint32> m_orderIds;
    std::vector<QString> m_orderExpressions;
    bool m_orderValid = false;
};

} // namespace verbo
