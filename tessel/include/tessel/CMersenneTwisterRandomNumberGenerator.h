#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <cstdint>
#include <mutex>

namespace tessel {

// The MT19937 generator: for a given seed, the standard MT19937 sequence.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    // Seeded with the low 32 bits of the time manager's current time in milliseconds.
    CMersenneTwisterRandomNumberGenerator();
    explicit CMersenneTwisterRandomNumberGenerator(uint32_t seed);

    void seed(uint32_t seed);
    uint32_t generate();

private:
    static constexpr int kStateSize = 624;

    void twist();

    // The process-wide generator is shared by threads; one call at a time keeps the
    // state and its index consistent.
    std::mutex m_lock;
    uint32_t m_state[kStateSize];
    int m_index = kStateSize;
};

// The process-wide generator, seeded from the clock on first use.
P<CMersenneTwisterRandomNumberGenerator>& getRandomNumberGenerator();

} // namespace tessel
