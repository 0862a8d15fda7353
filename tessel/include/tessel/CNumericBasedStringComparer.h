#pragma once

#include "tessel/CObject.h"
#include "tessel/IStringComparer.h"
#include "tessel/P.h"

namespace tessel {

// Orders names as people expect in file and track lists: texts are cut into runs of ASCII
// digits and runs of other characters, and digit runs compare by their value ("track 9"
// before "track 10"), at any length and ignoring leading zeros. Digit runs sort before
// other text. Two different texts may compare equal ("a07" and "a7").
class CNumericBasedStringComparer : public CObject, public virtual IStringComparer {
public:
    explicit CNumericBasedStringComparer(bool ignoreCase);

    int32_t compare(const String& a, const String& b) override;

private:
    bool m_ignoreCase;
};

// The process-wide comparer, which ignores case; made on first use.
P<IStringComparer> getNumericBasedStringComparer();

} // namespace tessel
