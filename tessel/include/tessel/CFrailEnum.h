#pragma once

#include "tessel/IFrailEnum.h"
#include "tessel/TFrailArray.h"

namespace tessel {

// Walks the live entries of a frail array's storage, which it keeps alive.
class CFrailArrayTemplateBase::CFrailEnum : public CObject, public virtual IFrailEnum {
public:
    explicit CFrailEnum(CFrailArrayStorage* storage);

    bool hasMoreElements() override;
    int32_t getCount() override;
    PFrail<IBase> next() override;
    void reset() override;

private:
    P<CFrailArrayStorage> m_storage;
    int32_t m_position = 0;
};

// A new enumeration over the entries of a frail array's storage.
P<IFrailEnum> newFrailEnum(CFrailArrayStorage* storage);

} // namespace tessel
