// The source of every random choice of the program (lessons, questions, task points, the
// memorize drill), so that they can be replayed in tests.
#pragma once

#include <QtGlobal>

#include <random>

namespace verbo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number drawn uniformly from lo..hi, both included (lo when hi < lo).
    virtual int uniform(int lo, int hi) = 0;
};

// Mersenne twister; the program seeds it from the clock, tests with a fixed number.
class StdRandomSource : public RandomSource {
public:
    explicit StdRandomSource(quint32 seed) : m_gen(seed) {}
    static quint32 clockSeed();
    int uniform(int lo, int hi) override;

private:
    std::mt19937 m_gen;
};

} // namespace verbo
