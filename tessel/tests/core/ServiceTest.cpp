#include "CommandOutput.h"

#include "tessel/IString.h"
#include "tessel/win32/CService.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(ServiceTest, AServiceLinuxDoesNotHave) {
    // Without a system bus the query fails there, with one systemd knows no such unit.
    P<win32::CService> service = make<win32::CService>(String(u"ShellHWDetection"));
    EXPECT_EQ(0, service->getLastError());
    EXPECT_EQ(0, service->getState(false, 0));
    EXPECT_NE(0, service->getLastError());
    EXPECT_EQ(0, service->isRunning());
    EXPECT_EQ(0, service->isStopped());
    EXPECT_FALSE(service->Start());
    EXPECT_FALSE(service->Stop());
    EXPECT_NE(0, service->getLastError());
}

TEST(ServiceTest, ActiveStatesAsServiceStates) {
    const std::pair<const char*, int32_t> table[] = {{"active", 4},       {"reloading", 4},    {"inactive", 1},
                                                     {"failed", 1},       {"activating", 2},   {"deactivating", 3},
                                                     {"maintenance", 0},  {"", 0}};
    for (const auto& [text, state] : table)
        EXPECT_EQ(state, win32::CService::stateOfActiveState(text)) << text;
}

TEST(ServiceTest, TheMessageBusAsSystemdSeesIt) {
    if (commandOutput("systemctl is-active dbus 2>/dev/null") != "active")
        GTEST_SKIP() << "no systemd with a running message bus here";
    P<win32::CService> service = make<win32::CService>(String(u"dbus"));
    EXPECT_EQ(4, service->getState(false, 0));
    EXPECT_EQ(1, service->isRunning());
    EXPECT_EQ(2, service->isStopped());
    // Already running: nothing to do.
    EXPECT_TRUE(service->Start());
}
