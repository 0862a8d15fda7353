#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IVariant.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

class CVariantMap;

// An ordered list of variants. Null elements are allowed; they read back as null, their
// text form is "null" and a deep copy keeps them null.
class CVariantArray : public virtual IVariant, public CObject {
public:
    CVariantArray();

    // The elements' text forms joined by ", "; empty for an empty array.
    String asString() override;
    // A new array of clones of the elements, in order.
    P<IVariant> clone() override;

    // Appends the item; the array holds a reference to it.
    void add(IVariant* item);
    int getCount();
    // Index 0 to count - 1; any other index raises CInvalidArgError.
    P<IVariant> get(int index);
    // The typed getters check the index as `get` does and give the default for an
    // element of another kind; they never convert.
    long long getInt64(int index, long long defaultValue);
    P<CVariantMap> getMap(int index, const P<CVariantMap>& defaultValue);
    String getString(int index, const String& defaultValue);

private:
    IVariant* element(int index, const char16_t* method);

    P<IArray> m_items;
};

} // namespace tessel

#include "tessel/CVariantMap.h"
