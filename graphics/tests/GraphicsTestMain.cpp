#include "tessel/CGlobalObjFactory.h"
#include "tessel/gui/services.h"
#include "wxutil/CAppBase.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

namespace {

class TestApp : public wxutil::CAppBase {
public:
    bool OnInit() override { return true; }
};

} // namespace

// Drawing needs a running wx GUI application; without a display it cannot start.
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
    tessel::gui::registerServices();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    tessel::CGlobalObjFactory::getInstance()->clear();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
