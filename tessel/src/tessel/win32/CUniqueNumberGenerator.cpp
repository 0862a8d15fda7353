#include "tessel/win32/CUniqueNumberGenerator.h"

#include "tessel/win32/CGUID.h"

namespace tessel::win32 {

namespace {

class CScopedLock {
public:
    explicit CScopedLock(IMutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~CScopedLock() { m_mutex.unlock(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    IMutex& m_mutex;
};

} // namespace

CUniqueNumberGenerator::CUniqueNumberGenerator() : m_mutex(createMutex()) {}

uint64_t CUniqueNumberGenerator::generateUniqueNumber() {
    CScopedLock lock(*m_mutex);
    const IGUID::Bytes bytes = make<CGUID>()->getBytes();
    uint64_t number = 0;
    for (int i = 15; i >= 8; --i)
        number = number << 8 | bytes[size_t(i)];
    return number;
}

} // namespace tessel::win32
