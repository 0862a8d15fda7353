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

    // The registered factories, oldest first.
    IArray* getFactories() const { return m_factories; }

private:
    P<IMutex> m_mutex;
    P<IArray> m_factories;
};

} // namespace tessel::net
