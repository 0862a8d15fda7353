#include "tessel/gui/coreWindowFactoryIds.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

TEST(CoreWindowFactoryIdsTest, AllIdsInRegistrationOrder) {
    const std::vector<std::string> expected = {
        "tessel.gui.CoreFrameWindowFactory",
        "tessel.gui.CoreModalFrameWindowFactory",
        "tessel.gui.CoreButtonFactory",
        "tessel.gui.CoreImageButtonFactory",
        "tessel.gui.CoreTextFieldFactory",
        "tessel.gui.CoreTextAreaFactory",
        "tessel.gui.CoreEditFieldFactory",
        "tessel.gui.CoreEditAreaFactory",
        "tessel.gui.CoreCanvasWindowFactory",
        "tessel.gui.CoreImageDisplayFactory",
        "tessel.gui.CoreTableViewFactory",
        "tessel.gui.CoreCheckTableViewFactory",
        "tessel.gui.CoreCheckBoxFactory",
        "tessel.gui.CoreScrollPanelFactory",
        "tessel.gui.CoreScrollContentPanelFactory",
        "tessel.gui.CoreScrollTopPanelFactory",
        "tessel.gui.CoreDropListFactory",
        "tessel.gui.CoreProgressBarFactory",
        "tessel.gui.CoreSliderBarFactory",
        "tessel.gui.FileDialogFactory",
        "tessel.gui.FolderDialogFactory",
        "tessel.gui.MessageBoxFactory",
        "tessel.gui.CoreDateTimePickerFactory",
        "tessel.gui.CoreSelectFieldFactory",
        "tessel.gui.CoreTabViewFactory",
        "tessel.gui.CoreMenuItemFactory",
        "tessel.gui.CoreMenuSeparatorFactory",
        "tessel.gui.CoreSubMenuFactory",
        "tessel.gui.CorePopupMenuFactory",
        "tessel.gui.CoreWindowMenuFactory",
    };
    std::vector<std::string> ids;
    for (const String& id : gui::getCoreWindowFactoryIds())
        ids.push_back(textOf(id));
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(gui::CoreFrameWindowFactoryName == String(u"tessel.gui.CoreFrameWindowFactory"));
    EXPECT_TRUE(gui::CoreWindowMenuFactoryName == String(u"tessel.gui.CoreWindowMenuFactory"));
}
