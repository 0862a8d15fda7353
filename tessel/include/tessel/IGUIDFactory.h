#pragma once

#include "tessel/IBase.h"
#include "tessel/IGUID.h"
#include "tessel/P.h"

namespace tessel {

class String;

// Makes and parses GUIDs.
class IGUIDFactory : public virtual IBase {
public:
    // A new random GUID.
    virtual P<IGUID> createGUID() = 0;
    // The GUID of an 8-4-4-4-12 hexadecimal text, braces optional, either case;
    // anything else raises CException "Error create GUID".
    virtual P<IGUID> parseGUID(const String& text) = 0;
};

P<IGUIDFactory>& getGUIDFactory();

} // namespace tessel
