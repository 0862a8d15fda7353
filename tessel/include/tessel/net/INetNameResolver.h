#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/net/INetAddress.h"
#include "tessel/net/INetNameResolution.h"

namespace tessel::net {

// Resolves network names written as URIs of the schemes it serves. The try forms answer
// null for a URI that is not the resolver's; the others raise an error instead.
class INetNameResolver : public virtual IBase {
public:
    virtual P<INetAddress> tryResolve(const IURI& uri) = 0;
    virtual P<INetAddress> resolve(const IURI& uri) = 0;
    virtual P<INetNameResolution> tryResolveAsync(const IURI& uri) = 0;
    virtual P<INetNameResolution> resolveAsync(const IURI& uri) = 0;
};

} // namespace tessel::net
