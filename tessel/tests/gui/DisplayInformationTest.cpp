#include "tessel/CConstArray.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CMultiFormatDataToDataObject.h"
#include "tessel/gui/win32/displayFacts.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CDisplayInformation.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tessel;
using namespace tessel::win32;

namespace {

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

// Output and exit status of a fixed command line.
std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int result = pclose(pipe);
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

TEST(DisplayInformationTest, FactsOfAGivenDisplay) {
    SDisplayMode current;
    current.width = 1920;
    current.height = 1080;
    current.x = -1920;
    current.y = 0;
    current.frequency = 60;
    P<CDisplayInformation> display =
        make<CDisplayInformation>("  Dell U2412M ", current, std::vector<SDisplayMode>{current, SDisplayMode{}});
    EXPECT_EQ(utf8Of(display->getName()), "Dell U2412M");
    int32_t x = 0, y = 0, width = 0, height = 0;
    display->getBounds(x, y, width, height);
    EXPECT_EQ(x, -1920);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(display->getCurrentSetting()->getFrequency(), 60);
    EXPECT_EQ(display->getSettings()->getSize(), 2);

    // A display whose mode cannot be read has a setting of zeros.
    P<CDisplayInformation> unknown = make<CDisplayInformation>("", SDisplayMode{}, std::vector<SDisplayMode>{});
    unknown->getBounds(x, y, width, height);
    EXPECT_EQ(x + y + width + height, 0);
    EXPECT_EQ(unknown->getSettings()->getSize(), 0);
}

TEST(DisplayInformationTest, NoGuiApplicationMeansNoDisplaysAndAnEmptyClipboard) {
    if (std::getenv("TESSEL_XVFB_CHILD"))
        GTEST_SKIP() << "runs outside the virtual display";
    EXPECT_TRUE(readDisplays().empty());
    EXPECT_EQ(utf8Of(readClipboard()->getContentType()), "");
}

// The tests below need a running wx application on a display: this test starts the same
// program again under its own virtual X server and runs them there.
TEST(DisplayInformationTest, UnderAVirtualDisplay) {
    if (std::getenv("TESSEL_XVFB_CHILD"))
        GTEST_SKIP() << "already under the virtual display";
    if (run("command -v xvfb-run").empty())
        GTEST_SKIP() << "xvfb-run is not installed";
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    int status = -1;
    // GTK keeps allocations to the end of the process; they are not ours to report.
    const std::string output = run("xvfb-run -a -s '-screen 0 1280x1024x24' env TESSEL_XVFB_CHILD=1 NO_AT_BRIDGE=1 "
                                   "ASAN_OPTIONS=detect_leaks=0 '" +
                                       std::string(self) + "' --gtest_filter='VirtualDisplayChild.*' 2>&1",
                                   &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << output;
}

bool startWx() {
    static const bool started = [] {
        wxApp::SetInstance(new wxApp);
        static char name[] = "tessel_gui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

class VirtualDisplayChild : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("TESSEL_XVFB_CHILD"))
            GTEST_SKIP() << "runs under the virtual display only";
        ASSERT_TRUE(startWx());
    }

    // Runs a command on another thread while this one serves the display, as the
    // clipboard's owner must answer while the other program asks.
    std::string runServing(const std::string& command) {
        std::atomic<bool> done{false};
        std::string output;
        std::thread worker([&] {
            output = run(command);
            done = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        worker.join();
        return output;
    }
};

TEST_F(VirtualDisplayChild, DisplaysAgreeWithXrandr) {
    std::vector<P<IDisplayInformation>> displays = readDisplays();
    ASSERT_EQ(displays.size(), 1u);
    const std::string xrandr = run("xrandr --query | head -n 1");
    EXPECT_NE(xrandr.find("current 1280 x 1024"), std::string::npos) << xrandr;
    int32_t x = -1, y = -1, width = 0, height = 0;
    displays[0]->getBounds(x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    EXPECT_GT(displays[0]->getCurrentSetting()->getLogPixels(), 0);
}

TEST_F(VirtualDisplayChild, FileListsTravelThroughTheClipboardBothWays) {
    P<CConstArray> uris = make<CConstArray>();
    uris->add(String(u"file:///tmp/one%20file.txt").get());
    uris->add(String(u"file:///tmp/two.txt").get());
    P<CDataObjectToMultiFormatData> source = make<CDataObjectToMultiFormatData>();
    source->addData(u"multipleURIs", u"stringEnum", uris->getEnum().get());
    ASSERT_TRUE(wxTheClipboard->Open());
    ASSERT_TRUE(wxTheClipboard->SetData(new CMultiFormatDataToDataObject(source)));
    wxTheClipboard->Close();
    EXPECT_EQ(runServing("xclip -o -selection clipboard -t text/uri-list"),
              "file:///tmp/one%20file.txt\r\nfile:///tmp/two.txt\r\n");
    const std::string targets = runServing("xclip -o -selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("application/x-tessel-objectptr;contentType=multipleURIs&format=stringEnum"),
              std::string::npos)
        << targets;
    EXPECT_EQ(targets.find("text/x-moz-url"), std::string::npos) << targets;

    // Another program's list, read back.
    int status = -1;
    run("printf 'file:///srv/shared/report.pdf\\r\\n' | xclip -i -selection clipboard -t text/uri-list "
        ">/dev/null 2>&1",
        &status);
    ASSERT_EQ(status, 0);
    // The selection changes owner asynchronously; wx hears of it through its events.
    P<IMultiFormatData> read;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wxTheApp->Yield(true);
        read = readClipboard();
        // Until then it may still answer with the list of two offered above.
        if (read->hasFormat(u"string"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(utf8Of(read->getContentType()), "multipleURIs");
    IString* only = queryCast<IString>(read->getData(u"string").get());
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(utf8Of(String(only)), "file:///srv/shared/report.pdf");
}

} // namespace
