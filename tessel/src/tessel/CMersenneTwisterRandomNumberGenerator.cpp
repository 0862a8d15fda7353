#include "tessel/CMersenneTwisterRandomNumberGenerator.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/ITimeManager.h"

namespace tessel {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;

} // namespace

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator() {
    seed(uint32_t(getTimeManager()->getCurrentTimeMillis()));
}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(uint32_t value) {
    seed(value);
}

void CMersenneTwisterRandomNumberGenerator::seed(uint32_t value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_state[0] = value;
    for (int i = 1; i < kStateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + uint32_t(i);
    m_index = kStateSize;
}

void CMersenneTwisterRandomNumberGenerator::twist() {
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (m_state[i] & kUpperBit) | (m_state[(i + 1) % kStateSize] & kLowerBits);
        m_state[i] = m_state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    m_index = 0;
}

uint32_t CMersenneTwisterRandomNumberGenerator::generate() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_index >= kStateSize)
        twist();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

P<CMersenneTwisterRandomNumberGenerator>& getRandomNumberGenerator() {
    static char key;
    return CGlobalObjFactory::access<CMersenneTwisterRandomNumberGenerator>(
        &key, &createDefault<CMersenneTwisterRandomNumberGenerator>);
}

} // namespace tessel
