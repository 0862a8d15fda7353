#include "kmx2/common/CBaseDirectories.h"

#include "tessel/CURI.h"
#include "tessel/ISystem.h"

namespace kmx2::common {

using tessel::IURI;
using tessel::P;

namespace {

P<IURI> cloneOf(IURI* uri) {
    return uri ? uri->clone() : nullptr;
}

// The relative URI against the first folder, or against the second when the first gives
// nothing that exists.
P<IURI> resolveInPair(IURI* relative, IURI* first, IURI* second) {
    if (!relative)
        return nullptr;
    if (first) {
        P<IURI> resolved = tessel::make<tessel::CURI>(*first, *relative);
        if (tessel::getSystem()->exists(resolved) || !second)
            return resolved;
    }
    if (second)
        return tessel::make<tessel::CURI>(*second, *relative);
    return relative->clone();
}

} // namespace

CBaseDirectories::CBaseDirectories() : m_temp(tessel::getSystem()->getTempFolder()) {}

P<IURI> CBaseDirectories::getTempDirectory() {
    return m_temp;
}

void CBaseDirectories::setTempDirectory(IURI* uri) {
    m_temp = cloneOf(uri);
}

P<IURI> CBaseDirectories::resolveInPairA(IURI* relative) {
    return resolveInPair(relative, m_pairAFirst, m_pairASecond);
}

P<IURI> CBaseDirectories::getPairADirectory(int32_t kind) {
    return kind == 3 ? m_pairASecond : m_pairAFirst;
}

void CBaseDirectories::setPairADirectory(int32_t kind, IURI* uri) {
    (kind == 2 ? m_pairAFirst : m_pairASecond) = cloneOf(uri);
}

P<IURI> CBaseDirectories::resolveInPairB(IURI* relative) {
    return resolveInPair(relative, m_pairBFirst, m_pairBSecond);
}

P<IURI> CBaseDirectories::getPairBDirectory(bool second) {
    return second ? m_pairBSecond : m_pairBFirst;
}

void CBaseDirectories::setPairBDirectory(bool second, IURI* uri) {
    (second ? m_pairBSecond : m_pairBFirst) = cloneOf(uri);
}

P<IURI> CBaseDirectories::getExtraDirectory() {
    return m_extra;
}

void CBaseDirectories::setExtraDirectory(IURI* uri) {
    m_extra = cloneOf(uri);
}

} // namespace kmx2::common
