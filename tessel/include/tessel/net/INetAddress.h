#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

namespace tessel::net {

// A network address; its text form comes from toString.
class INetAddress : public virtual IBase {
public:
    virtual P<INetAddress> clone() = 0;
    virtual bool equals(INetAddress* other) = 0;
};

} // namespace tessel::net
