#pragma once

#include "tessel/CObject.h"
#include "tessel/IBase.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel::win32 {

// A text handed to the management queries.
class CWinString : public CObject {
public:
    explicit CWinString(const String& text) : m_text(text) {}
    String getText() const { return m_text; }

private:
    String m_text;
};

// Access to the system's management queries. Linux has no such service: the wrapper never
// connects, so its last result and every query answer 6, and no enumerator comes back.
// Its users fall back to their defaults, as they do when a connection fails.
class CWmiWrapper : public CObject {
public:
    static constexpr int32_t kNotConnected = 6;

    explicit CWmiWrapper(bool administrative = false);

    virtual int32_t execQuery(const String& query, P<IBase>* enumerator, int32_t flags = 0x30,
                              IBase* context = nullptr);
    virtual void setLastResult(int32_t result);
    virtual int32_t getLastResult();

private:
    P<CWinString> m_queryLanguage;
    int32_t m_lastResult = kNotConnected;
};

} // namespace tessel::win32
