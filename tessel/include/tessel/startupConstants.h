#pragma once

// Named constants that every translation unit including this header gets its own copy
// of, built during static initialisation, before the main program runs.

#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/processMutex.h"

namespace tessel {

// Makes the process-wide mutex exist before any thread starts.
static const P<IMutex> startupProcessMutex = getProcessMutex();

namespace gui {
static const String MessageBoxFactoryName(u"tessel.gui.MessageBoxFactory");
static const String FolderDialogFactoryName(u"tessel.gui.FolderDialogFactory");
static const String FileDialogFactoryName(u"tessel.gui.FileDialogFactory");
static const String FontFactoryName(u"tessel.gui.FontFactory");
static const String CoreModalFrameWindowFactoryName(u"tessel.gui.CoreModalFrameWindowFactory");
static const String CoreFrameWindowFactoryName(u"tessel.gui.CoreFrameWindowFactory");
} // namespace gui

static const char16_t JngMimeType[] = u"image/x-jng";

namespace win32 {
static const String MessageWindowClassName(u"tessel.win32.CMessageWindow.WindowClass");
} // namespace win32

} // namespace tessel
