/*
 * Keeps a card glossary with an id-to-index map, a starred id list mirrored in a set, and a
 * shuffled deck of indexes into the cards with a current position. setCards must come before
 * setStarredText, because only ids that name a card are kept. setCards also discards the deck, so
 * build must run again before moving. build filters by creation time and star, shuffles, and puts
 * the position before the first card; move then steps with wrap-around, and current resolves the
 * position to a card.
 */
#include "learning/flashcarddeck.h"

#include "learning/learningglossary.h"

#include <QRegularExpression>

#include <algorithm>

namespace verbo {

std::vector<CardSide> cardSides(const GlossaryEntry &card)
{
    std::vector<CardSide> sides;
    if (!card.expression.isEmpty())
        sides.push_back({card.expression, card.expression});
    if (!card.translation.isEmpty())
        sides.push_back({card.translation, card.expression});
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = card.sentences.split(lineBreak);
    for (const QString &line : lines) {
        // Checked before each line, so expression, translation and sentences together stop at
        // kMaxCardSides. With both texts present, at most eight sentence lines are kept.
        if (int(sides.size()) >= kMaxCardSides)
            break;
        const QString text = line.trimmed();
        if (!text.isEmpty())
            sides.push_back({text, text});
    }
    return sides;
}

QString cardFrontText(const GlossaryEntry &card, bool swap)
{
    return swap && !card.translation.isEmpty() ? card.translation : card.expression;
}

int cardFrontSide(const GlossaryEntry &card, bool swap)
{
    // When swapped, the translation is side 1 behind the expression, or side 0 when there is no
    // expression and it leads cardSides.
    if (swap && !card.translation.isEmpty())
        return card.expression.isEmpty() ? 0 : 1;
    return 0;
}

QString cardMeaningText(const GlossaryEntry &card, bool swap)
{
    return !swap && !card.translation.isEmpty() ? card.translation : card.expression;
}

QStringList parseStarredText(const QString &text)
{
    QStringList out;
    const QStringList pieces = QString(text + QLatin1Char(',')).split(QLatin1Char(','));
    for (const QString &piece : pieces) {
        const QString t = piece.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

void FlashcardDeck::setCards(std::vector<GlossaryEntry> cards)
{
    m_cards = std::move(cards);
    m_indexOfId.clear();
    m_indexOfId.reserve(qsizetype(m_cards.size()));
    // Walking backwards lets earlier cards overwrite later ones, so each id maps to its first
    // index.
    for (size_t i = m_cards.size(); i-- > 0;)
        m_indexOfId.insert(m_cards[i].id, int(i));
    // The deck holds indexes into the old cards, so it is dropped and must be rebuilt.
    m_deck.clear();
    m_position = -1;
}

bool FlashcardDeck::updateCard(const GlossaryEntry &entry)
{
    const int index = cardIndexOfId(entry.id);
    if (index < 0)
        return false;
    m_cards[size_t(index)] = entry;
    return true;
}

int FlashcardDeck::cardIndexOfId(qint32 id) const { return m_indexOfId.value(id, -1); }

void FlashcardDeck::setStarredText(const QString &text)
{
    m_starred.clear();
    m_starredSet.clear();
    for (const QString &piece : parseStarredText(text)) {
        bool ok = false;
        const qint32 id = piece.toInt(&ok);
        if (ok && id > 0 && cardIndexOfId(id) >= 0 && !isStarred(id)) {
            m_starred.push_back(id);
            m_starredSet.insert(id);
        }
    }
}

QString FlashcardDeck::starredText() const
{
    QString text;
    for (qint32 id : m_starred)
        text += QString::number(id) + QLatin1Char(',');
    return text;
}

bool FlashcardDeck::isStarred(qint32 id) const { return m_starredSet.contains(id); }

bool FlashcardDeck::toggleStar(qint32 id)
{
    // The vector keeps starring order for starredText, while the set answers isStarred; both are
    // changed together.
    const auto it = std::find(m_starred.begin(), m_starred.end(), id);
    if (it != m_starred.end()) {
        m_starred.erase(it);
        m_starredSet.remove(id);
        return false;
    }
    m_starred.push_back(id);
    m_starredSet.insert(id);
    return true;
}

void FlashcardDeck::build(int days, bool onlyStarred, DateTime now, RandomSource &random)
{
    m_deck.clear();
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const GlossaryEntry &card = m_cards[i];
        if (!passesTimeFilter(card.created, days, now))
            continue;
        if (onlyStarred && !isStarred(card.id))
            continue;
        m_deck.push_back(int(i));
    }
    const int n = int(m_deck.size());
    // Each slot is swapped with a random slot anywhere in the deck, possibly itself.
    for (int j = 0; j < n; ++j)
        std::swap(m_deck[size_t(j)], m_deck[size_t(random.uniform(0, n - 1))]);
    m_position = -1;
}

bool FlashcardDeck::move(bool forward)
{
    const int n = size();
    if (n == 0)
        return false;
    if (m_position < 0)
        m_position = forward ? 0 : n - 1;
    else
        m_position = ((forward ? m_position + 1 : m_position - 1) % n + n) % n;
    return true;
}

const GlossaryEntry *FlashcardDeck::current() const
{
    if (m_position < 0 || m_position >= size())
        return nullptr;
    return &m_cards[size_t(m_deck[size_t(m_position)])];
}

} // namespace verbo
