#include "tessel/win32/CWmiWrapper.h"

namespace tessel::win32 {

CWmiWrapper::CWmiWrapper(bool) : m_queryLanguage(make<CWinString>(String(u"WQL"))) {}

int32_t CWmiWrapper::execQuery(const String&, P<IBase>* enumerator, int32_t, IBase*) {
    if (enumerator)
        enumerator->reset();
    m_lastResult = kNotConnected;
    return m_lastResult;
}

void CWmiWrapper::setLastResult(int32_t result) {
    m_lastResult = result;
}

int32_t CWmiWrapper::getLastResult() {
    return m_lastResult;
}

} // namespace tessel::win32
