#include "CFakeWpdBackend.h"

#include "tessel/IString.h"
#include "tessel/imaging/IImagingDevice.h"
#include "tessel/imaging/IImagingEventListener.h"
#include "tessel/imaging/win32/CImaging.h"
#include "tessel/stringConv.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <umockdev.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

using namespace tessel;
using namespace tessel::imaging;
using namespace tessel::imaging::win32;
using fakewpd::CFakeWpdBackend;

namespace {

class CLog : public CObject, public virtual IImagingEventListener {
public:
    void onDeviceConnected(const P<IImagingDevice>& device) override { events.push_back("+" + name(device)); }
    void onDeviceDisconnected(const P<IImagingDevice>& device) override { events.push_back("-" + name(device)); }
    std::vector<std::string> events;

private:
    static std::string name(const P<IImagingDevice>& device) {
        String bytes = toUTF8(device->getName());
        return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
    }
};

void pumpUntil(CImaging& imaging, const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    GMainContext* context = imaging.getMessageWindow()->getContext();
    while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (!g_main_context_iteration(context, FALSE))
            g_usleep(2000);
    }
}

// Runs under umockdev-wrapper, which puts a test bed in place of the machine's udev.
TEST(ImagingUdev, MtpDevicesOfTheTestBedArriveAndLeave) {
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !std::strstr(preload, "umockdev-preload"))
        GTEST_SKIP() << "not under umockdev-wrapper";
    UMockdevTestbed* testbed = umockdev_testbed_new();
    // A plain USB device without the MTP mark is not reported.
    gchar* disk = umockdev_testbed_add_device(testbed, "usb", "1-2", nullptr, "idVendor", "0781", "idProduct",
                                              "5567", nullptr, "DEVTYPE", "usb_device", "ID_VENDOR_ID", "0781",
                                              "ID_MODEL_ID", "5567", nullptr);
    gchar* phone = umockdev_testbed_add_device(
        testbed, "usb", "1-1", nullptr, "idVendor", "04e8", "idProduct", "6860", "serial", "R58M12345", nullptr,
        "DEVTYPE", "usb_device", "ID_MTP_DEVICE", "1", "ID_VENDOR_ID", "04e8", "ID_MODEL_ID", "6860",
        "ID_SERIAL_SHORT", "R58M12345", nullptr);
    ASSERT_TRUE(phone && disk);

    P<CFakeWpdBackend> backend = make<CFakeWpdBackend>();
    backend->addDevice(u"usb#vid_04e8&pid_6860#R58M12345#{6ac27878-a6fa-4155-ba85-f98f491d4f33}", u"Pixel");
    backend->addDevice(u"usb#vid_0781&pid_5567#0#{6ac27878-a6fa-4155-ba85-f98f491d4f33}", u"Disk");
    P<CImaging> imaging = make<CImaging>(backend, true);
    P<CLog> log = make<CLog>();
    imaging->addListener(log.get(), false);
    imaging->setHideMassStorage(false);
    // The devices the backend lists at start are not announced; unplug them in the view
    // of the service so that the test bed's arrivals are new.
    imaging->handleRemoval(u"usb#vid_04e8&pid_6860#R58M12345#{6ac27878-a6fa-4155-ba85-f98f491d4f33}");
    imaging->handleRemoval(u"usb#vid_0781&pid_5567#0#{6ac27878-a6fa-4155-ba85-f98f491d4f33}");
    log->events.clear();

    umockdev_testbed_uevent(testbed, disk, "add");
    umockdev_testbed_uevent(testbed, phone, "add");
    pumpUntil(*imaging, [&] { return !log->events.empty(); });
    umockdev_testbed_uevent(testbed, phone, "remove");
    pumpUntil(*imaging, [&] { return log->events.size() >= 2; });
    EXPECT_EQ(log->events, (std::vector<std::string>{"+Pixel", "-Pixel"}));

    imaging->removeListener(log.get());
    imaging = nullptr;
    g_free(phone);
    g_free(disk);
    g_object_unref(testbed);
}

} // namespace
