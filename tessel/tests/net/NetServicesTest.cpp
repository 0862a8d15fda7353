#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/IArray.h"
#include "tessel/net/CConnectionManager.h"
#include "tessel/net/CNetNameResolverManager.h"
#include "tessel/net/CTCPUDPNameResolver.h"
#include "tessel/net/services.h"
#include "tessel/services.h"
#include "tessel/net/win32/CDNSNameResolver.h"
#include "tessel/net/win32/CMXNameResolver.h"
#include "tessel/net/win32/CTCPConnectionFactory.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

int32_t count(IBase* object) {
    return dynamic_cast<CReferencable*>(object)->getReferenceCount();
}

TEST(NetServicesTest, ManagersGetTheirDefaultMembersInOrder) {
    TAreaService<net::IConnectionManager>::setCreator(nullptr);
    CGlobalObjFactory::getInstance()->clear();
    EXPECT_THROW(getConnectionManager(), CMethodNotImplementedError);
    net::registerServices();

    auto* resolvers = dynamic_cast<net::CNetNameResolverManager*>(getNetNameResolverManager().get());
    ASSERT_NE(resolvers, nullptr);
    IArray* list = resolvers->getResolvers();
    ASSERT_EQ(list->getSize(), 3);
    EXPECT_NE(dynamic_cast<net::CTCPUDPNameResolver*>(list->get(0)), nullptr);
    EXPECT_NE(dynamic_cast<net::win32::CDNSNameResolver*>(list->get(1)), nullptr);
    EXPECT_NE(dynamic_cast<net::win32::CMXNameResolver*>(list->get(2)), nullptr);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(count(list->get(i)), 1);

    auto* connections = dynamic_cast<net::CConnectionManager*>(getConnectionManager().get());
    ASSERT_NE(connections, nullptr);
    ASSERT_EQ(connections->getFactories()->getSize(), 1);
    EXPECT_NE(dynamic_cast<net::win32::CTCPConnectionFactory*>(connections->getFactories()->get(0)), nullptr);
    EXPECT_EQ(getConnectionManager().get(), connections);
}

TEST(NetServicesTest, ResolversAreAddedBehindEarlierOnes) {
    P<net::CNetNameResolverManager> manager = make<net::CNetNameResolverManager>();
    P<net::INetNameResolver> first = make<net::win32::CMXNameResolver>();
    P<net::INetNameResolver> second = make<net::CTCPUDPNameResolver>();
    manager->addResolver(first.get());
    manager->addResolver(second.get());
    manager->addResolver(first.get());
    ASSERT_EQ(manager->getResolvers()->getSize(), 3);
    EXPECT_EQ(manager->getResolvers()->get(0), static_cast<IBase*>(first.get()));
    EXPECT_EQ(manager->getResolvers()->get(1), static_cast<IBase*>(second.get()));
    EXPECT_EQ(manager->getResolvers()->get(2), static_cast<IBase*>(first.get()));
    EXPECT_EQ(count(first), 3);
}

} // namespace
