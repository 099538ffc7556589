// Deterministic random numbers for the simulated market: every value is a pure function of the
// market's seed and the names it is drawn for (a stock, a day, a minute), so that the same seed
// and clock always give the same answers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace simmarket {

inline std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline std::uint64_t Hash(std::uint64_t a, std::uint64_t b) { return Mix(a ^ Mix(b)); }

inline std::uint64_t Hash(std::uint64_t a, std::string_view text)
{
    std::uint64_t h = Mix(a);
    for (char c : text)
        h = Mix(h ^ static_cast<unsigned char>(c));
    return h;
}

// A small generator (splitmix64) over a seed.
class CSimRandom {
public:
    explicit CSimRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() { return Mix(m_state += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Integer in [lo, hi].
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Uniform() < p; }
    // Standard normal (Box-Muller).
    double Normal()
    {
        const double u1 = std::max(Uniform(), 1e-12);
        const double u2 = Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

    // Near normal, cheaper (a scaled sum of six uniforms, within 4.3 of the mean): for the many
    // small steps of a day's minutes.
    double FastNormal()
    {
        double sum = 0;
        for (int i = 0; i < 6; ++i)
            sum += Uniform();
        return (sum - 3.0) * 1.4142135623730951;
    }

private:
    std::uint64_t m_state;
};

} // namespace simmarket
