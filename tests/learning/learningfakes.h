// Small builders and a scripted random source shared by the learning engine's tests.
#pragma once

#include "core/records.h"
#include "learning/learningstate.h"
#include "support/scriptedrandom.h"

#include <vector>

namespace verbo::testing {

inline GlossaryEntry expr(qint32 id, const QString &expression, const QString &translation, DateTime created = 0)
{
    GlossaryEntry g;
    g.id = id;
    g.expression = expression;
    g.translation = translation;
    g.created = created;
    return g;
}

// A glossary of n expressions "e<i>" / "t<i>" with ids 1..n.
inline std::vector<GlossaryEntry> numbered(int n)
{
    std::vector<GlossaryEntry> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(expr(i, QStringLiteral("e%1").arg(i), QStringLiteral("t%1").arg(i)));
    return out;
}

// A state with one unseen item per expression.
inline LearningState stateFor(std::vector<GlossaryEntry> &glossary)
{
    LearningState state;
    std::vector<GlossaryEntry> copy = glossary;
    state.syncLearnItems(copy);
    return state;
}

inline void setScore(LearningState &state, qint32 id, int k, qint32 score)
{
    state.learnItems[size_t(state.findLearnItem(id))].score[size_t(k)] = score;
}

inline qint32 scoreOf(const LearningState &state, qint32 id, int k)
{
    return state.learnItems[size_t(state.findLearnItem(id))].score[size_t(k)];
}

} // namespace verbo::testing
