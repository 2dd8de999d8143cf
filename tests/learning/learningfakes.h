// Small builders and a scripted random source shared by the learning engine's tests.
#pragma once

#include "core/records.h"
#include "learning/learningstate.h"
#include "learning/randomsource.h"

#include <deque>
#include <vector>

namespace verbo::testing {

// Plays back queued numbers (clamped into the asked range), then falls back to a seeded generator.
class ScriptedRandom : public TKtRandom {
public:
    explicit ScriptedRandom(quint32 seed = 1) : m_fallback(seed) {}
    void Queue(std::initializer_list<int> values) { m_queue.insert(m_queue.end(), values); }
    int uniform(int lo, int hi) override
    {
        ++calls;
        if (m_queue.empty())
            return m_fallback.uniform(lo, hi);
        const int v = m_queue.front();
        m_queue.pop_front();
        return v < lo ? lo : (v > hi ? hi : v);
    }
    int calls = 0;

private:
    std::deque<int> m_queue;
    TKtStdRandom m_fallback;
};

inline TKtGlossary expr(qint32 id, const QString &expression, const QString &translation, TDateTime created = 0)
{
    TKtGlossary g;
    g.id = id;
    g.expression = expression;
    g.translation = translation;
    g.created = created;
    return g;
}

// A glossary of n expressions "e<i>" / "t<i>" with ids 1..n.
inline std::vector<TKtGlossary> numbered(int n)
{
    std::vector<TKtGlossary> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(expr(i, QStringLiteral("e%1").arg(i), QStringLiteral("t%1").arg(i)));
    return out;
}

// A state with one unseen item per expression.
inline TZefLearnState stateFor(std::vector<TKtGlossary> &glossary)
{
    TZefLearnState state;
    std::vector<TKtGlossary> copy = glossary;
    state.syncLearnItems(copy);
    return state;
}

inline void setScore(TZefLearnState &state, qint32 id, int k, qint32 score)
{
    state.learnItems[size_t(state.findLearnItem(id))].score[size_t(k)] = score;
}

inline qint32 scoreOf(const TZefLearnState &state, qint32 id, int k)
{
    return state.learnItems[size_t(state.findLearnItem(id))].score[size_t(k)];
}

} // namespace verbo::testing
