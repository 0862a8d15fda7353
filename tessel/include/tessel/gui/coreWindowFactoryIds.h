#pragma once

// The type names under which the platform layer registers its core-window factories in
// the window system, and under which windows look them up. Five of them come with the
// start-up constants.
#include "tessel/startupConstants.h"

#include <array>

namespace tessel::gui {

static const String CoreButtonFactoryName(u"tessel.gui.CoreButtonFactory");
static const String CoreImageButtonFactoryName(u"tessel.gui.CoreImageButtonFactory");
static const String CoreTextFieldFactoryName(u"tessel.gui.CoreTextFieldFactory");
static const String CoreTextAreaFactoryName(u"tessel.gui.CoreTextAreaFactory");
static const String CoreEditFieldFactoryName(u"tessel.gui.CoreEditFieldFactory");
static const String CoreEditAreaFactoryName(u"tessel.gui.CoreEditAreaFactory");
static const String CoreCanvasWindowFactoryName(u"tessel.gui.CoreCanvasWindowFactory");
static const String CoreImageDisplayFactoryName(u"tessel.gui.CoreImageDisplayFactory");
static const String CoreTableViewFactoryName(u"tessel.gui.CoreTableViewFactory");
static const String CoreCheckTableViewFactoryName(u"tessel.gui.CoreCheckTableViewFactory");
static const String CoreCheckBoxFactoryName(u"tessel.gui.CoreCheckBoxFactory");
static const String CoreScrollPanelFactoryName(u"tessel.gui.CoreScrollPanelFactory");
static const String CoreScrollContentPanelFactoryName(u"tessel.gui.CoreScrollContentPanelFactory");
static const String CoreScrollTopPanelFactoryName(u"tessel.gui.CoreScrollTopPanelFactory");
static const String CoreDropListFactoryName(u"tessel.gui.CoreDropListFactory");
static const String CoreProgressBarFactoryName(u"tessel.gui.CoreProgressBarFactory");
static const String CoreSliderBarFactoryName(u"tessel.gui.CoreSliderBarFactory");
static const String CoreDateTimePickerFactoryName(u"tessel.gui.CoreDateTimePickerFactory");
static const String CoreSelectFieldFactoryName(u"tessel.gui.CoreSelectFieldFactory");
static const String CoreTabViewFactoryName(u"tessel.gui.CoreTabViewFactory");
static const String CoreMenuItemFactoryName(u"tessel.gui.CoreMenuItemFactory");
static const String CoreMenuSeparatorFactoryName(u"tessel.gui.CoreMenuSeparatorFactory");
static const String CoreSubMenuFactoryName(u"tessel.gui.CoreSubMenuFactory");
static const String CorePopupMenuFactoryName(u"tessel.gui.CorePopupMenuFactory");
static const String CoreWindowMenuFactoryName(u"tessel.gui.CoreWindowMenuFactory");

// Every id, in the order in which the platform layer registers its factories.
inline std::array<String, 30> getCoreWindowFactoryIds() {
    return {
        CoreFrameWindowFactoryName,    CoreModalFrameWindowFactoryName, CoreButtonFactoryName,
        CoreImageButtonFactoryName,    CoreTextFieldFactoryName,        CoreTextAreaFactoryName,
        CoreEditFieldFactoryName,      CoreEditAreaFactoryName,         CoreCanvasWindowFactoryName,
        CoreImageDisplayFactoryName,   CoreTableViewFactoryName,        CoreCheckTableViewFactoryName,
        CoreCheckBoxFactoryName,       CoreScrollPanelFactoryName,      CoreScrollContentPanelFactoryName,
        CoreScrollTopPanelFactoryName, CoreDropListFactoryName,         CoreProgressBarFactoryName,
        CoreSliderBarFactoryName,      FileDialogFactoryName,           FolderDialogFactoryName,
        MessageBoxFactoryName,         CoreDateTimePickerFactoryName,   CoreSelectFieldFactoryName,
        CoreTabViewFactoryName,        CoreMenuItemFactoryName,         CoreMenuSeparatorFactoryName,
        CoreSubMenuFactoryName,        CorePopupMenuFactoryName,        CoreWindowMenuFactoryName,
    };
}

} // namespace tessel::gui
