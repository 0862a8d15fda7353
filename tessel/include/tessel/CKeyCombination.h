#pragma once

#include "tessel/CObject.h"
#include "tessel/IKeyCombination.h"
#include "tessel/String.h"
#include "tessel/TSimpleArray.h"

namespace tessel {

// A combination parsed from its text: key names joined by "+", spaces around a name
// ignored, "&#" decimal digits ";" standing for one character ("&#43;" is "+", "&#38;" "&").
// Immutable once made, so threads may share it.
class CKeyCombination : public CObject, public virtual IKeyCombination {
public:
    // Bad text raises CParseError.
    explicit CKeyCombination(const String& text);
    CKeyCombination(const CKeyCombination&) = delete;
    CKeyCombination& operator=(const CKeyCombination&) = delete;

    int32_t getCount() override;
    int32_t getKey(int32_t index) override;
    // The key names joined by "+", with "&" and "+" inside a name escaped.
    String toString() override;

private:
    TSimpleArray<int32_t> m_keys{10};
};

} // namespace tessel
