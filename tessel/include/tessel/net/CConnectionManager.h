#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/IMutex.h"
#include "tessel/net/IConnectionManager.h"

namespace tessel::net {

class CConnectionManager : public CObject, public virtual IConnectionManager {
public:
    CConnectionManager();

    void addFactory(IConnectionFactory* factory) override;
    bool removeFactory(IConnectionFactory* factory) override;
    // Asks the factories from the last added to the first.
    P<IConnection> tryCreateConnection(INetAddress* address, int32_t options, bool flag) override;
    // CError "Cannot create network connection. The address type is not supported." where
    // no factory serves the address.
    P<IConnection> createConnection(INetAddress* address, int32_t options, bool flag) override;

    // The registered factories, oldest first.
    IArray* getFactories() const { return m_factories; }

private:
    P<IMutex> m_mutex;
    P<IArray> m_factories;
};

} // namespace tessel::net
