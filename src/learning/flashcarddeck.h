// The rules of the flashcards: which glossary expressions make the deck, its shuffled
// order, moving through it with wrap-around, the sides of a card and the starred list kept
// in the configuration as "id,id,...,".
#pragma once

#include "core/randomsource.h"
#include "core/records.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace verbo {

constexpr int kMaxCardSides = 10;

struct CardSide {
    QString text; // shown on the card
    QString speech; // pronounced for it
};

// The sides of a card: expression, translation (pronounced as the expression), then the
// non-empty lines of the sentences, at most ten in all.
std::vector<CardSide> cardSides(const GlossaryEntry &card);
// The text a card opens with: its translation when swapped and there is one, else its expression.
QString cardFrontText(const GlossaryEntry &card, bool swap);
// The side index of cardFrontText among cardSides.
int cardFrontSide(const GlossaryEntry &card, bool swap);
// The meaning line: the other text of the pair (translation unless swapped or missing).
QString cardMeaningText(const GlossaryEntry &card, bool swap);

// The pieces of a stored starred list: split at ",", trimmed, empty pieces dropped.
QStringList parseStarredText(const QString &text);

class FlashcardDeck {
public:
    // The card glossary in file order, unfiltered.
    void setCards(std::vector<GlossaryEntry> cards);
    const std::vector<GlossaryEntry> &cards() const { return m_cards; }
    // Takes over the changed texts of the card with the entry's id (the deck's order stays);
    // false when no card has it.
    bool updateCard(const GlossaryEntry &entry);
    int cardIndexOfId(qint32 id) const; // -1 when there is no card with that id

    // Starred list. setStarredText keeps, in order, the saved ids that are numbers above 0
    // and name a card (each once); call it after setCards.
    void setStarredText(const QString &text);
    QString starredText() const; // each id followed by ","
    const std::vector<qint32> &starred() const { return m_starred; }
    bool isStarred(qint32 id) const;
    // Stars an unstarred id (appending it) or unstars a starred one; returns the new state.
    bool toggleStar(qint32 id);

    // Builds the deck from the cards created in the last `days` days (0: all) and, with
    // onlyStarred, starred; then shuffles it. The position is reset to "before the first card".
    void build(int days, bool onlyStarred, DateTime now, RandomSource &random);
    const std::vector<int> &order() const { return m_deck; }
    int size() const { return int(m_deck.size()); }
    bool isEmpty() const { return m_deck.empty(); }
    int position() const { return m_position; } // -1 before the first card

    // Moves to the next (forward) or previous card, wrapping around; false on an empty deck.
    bool move(bool forward);
    // The current card, or null before the first card and on an empty deck.
    const GlossaryEntry *current() const;

private:
    std::vector<GlossaryEntry> m_cards;
    QHash<qint32, int> m_indexOfId; // the first card of each id
    std::vector<int> m_deck;
    std::vector<qint32> m_starred;
    QSet<qint32> m_starredSet;
    int m_position = -1;
};

} // namespace verbo
