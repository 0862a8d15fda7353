#include "tessel/CGlobalObjFactory.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

// The components are wx windows: the tests need a running wx GUI application.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start; run under xvfb-run\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    tessel::CGlobalObjFactory::getInstance()->clear();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
