#pragma once

#include "tessel/CObject.h"
#include "tessel/IGUIDFactory.h"

namespace tessel::win32 {

class CGUIDFactory : public CObject, public virtual IGUIDFactory {
public:
    P<IGUID> createGUID() override;
    P<IGUID> parseGUID(const String& text) override;
};

} // namespace tessel::win32
