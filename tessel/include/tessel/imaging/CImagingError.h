#pragma once

#include "tessel/CException.h"

#include <cstdint>

namespace tessel::imaging {

// Base of the imaging layer's errors.
class CImagingError : public CError {
public:
    explicit CImagingError(const String& message = String(), const String& name = String());
};

// A failing device call: the message is followed without separator by
// "Line: <line> (<file>)\nHRESULT = <name> (<signed code>)".
class CWpdImagingError : public CImagingError {
public:
    CWpdImagingError(const String& message, const String& name, int32_t hresult, int32_t line, const String& file);

    int32_t getHResult() const { return m_hresult; }
    // "S_OK", "E_NOINTERFACE", "E_POINTER", "CLASS_E_NOAGGREGATION", "REGDB_E_CLASSNOTREG"
    // or "unknown".
    static const char16_t* getHResultName(int32_t hresult);

private:
    int32_t m_hresult;
};

} // namespace tessel::imaging
