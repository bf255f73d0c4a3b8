// The pseudo-random generator the engine owns: seeded explicitly, so that one seed replays the same games.
#pragma once

#include <cstdint>

namespace platform {

// PCG-XSH-RR 32 (O'Neill): small, fast and statistically sound, and the same sequence on every system.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { setSeed(seed); }

    void setSeed(std::uint64_t seed)
    {
        state_ = 0;
        next();
        state_ += seed;
        next();
    }

    std::uint32_t next()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
    }

    // An integer from 0 to n - 1, each with the same chance; 0 when n is 0. Lemire's method with rejection,
    // so that no value is favoured.
    std::uint32_t random(std::uint32_t n)
    {
        if (n == 0)
            return 0;
        std::uint64_t product = std::uint64_t{next()} * n;
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            const std::uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                product = std::uint64_t{next()} * n;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

} // namespace platform
