#include "tessel/CGlobalObjFactory.h"
#include "tessel/gui/services.h"
#include "wxutil/CAppBase.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

namespace {

// The tests run inside an application of the system's own kind.
class TestApp : public wxutil::CAppBase {
public:
    bool OnInit() override { return true; }
};

} // namespace

// The tests need a running wx GUI application; without a display they cannot start.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start; run under xvfb-run\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    // As a wx editor starts: the image area's services and wx's image handlers.
    tessel::gui::registerServices();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    // The wx locale the language manager holds goes while wx still runs.
    tessel::CGlobalObjFactory::getInstance()->clear();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
