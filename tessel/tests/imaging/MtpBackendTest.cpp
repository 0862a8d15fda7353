#include "tessel/IURI.h"
#include "tessel/imaging/win32/CImaging.h"
#include "tessel/imaging/win32/CWpdMtpBackend.h"
#include "tessel/imaging/win32/util.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::imaging::win32;

namespace {

// The real libmtp stack. Build machines have no MTP device; where one is attached its id
// must still have the device-id shape.
TEST(MtpBackend, ListsTheMachinesDevicesInTheDeviceIdShape) {
    P<IWpdBackend> backend = createMtpBackend();
    std::vector<std::u16string> ids;
    ASSERT_EQ(backend->enumerateDeviceIds(ids), kSOk);
    for (const std::u16string& id : ids) {
        EXPECT_EQ(id.rfind(u"usb#vid_", 0), 0u);
        EXPECT_NE(id.find(u"#{6ac27878-a6fa-4155-ba85-f98f491d4f33}"), std::u16string::npos);
    }
    EXPECT_EQ(backend->refreshDeviceList(), kSOk);
    P<IWpdConnection> connection;
    EXPECT_NE(backend->openDevice(u"usb#vid_0000&pid_0000#none#{6ac27878-a6fa-4155-ba85-f98f491d4f33}", connection),
              kSOk);
    EXPECT_FALSE(connection);

    // Every listed device is reachable by position, and a device that is not there has
    // no free space.
    P<CImaging> imaging = make<CImaging>(backend, false);
    int32_t reachable = 0;
    while (imaging->getDevice(reachable))
        ++reachable;
    EXPECT_EQ(size_t(reachable), ids.size());
    EXPECT_EQ(imaging->getAvailableSpace(*makeWpdUri(u"/1/", u"usb#vid_0000&pid_0000#none#{x}")), -1);
}

} // namespace
