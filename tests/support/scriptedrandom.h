// A random source for tests that plays back the numbers it is given.
#pragma once

#include "core/randomsource.h"

#include <deque>
#include <initializer_list>

namespace verbo::testing {

// Plays back queued numbers (clamped into the asked range), then falls back to a seeded generator.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(quint32 seed = 1) : m_fallback(seed) {}
    void queue(std::initializer_list<int> values) { m_queue.insert(m_queue.end(), values); }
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
    StdRandomSource m_fallback;
};

} // namespace verbo::testing
