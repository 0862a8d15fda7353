#pragma once

#include "tessel/P.h"

// Creators of the services of the window model and images. A program that uses them
// calls tessel::gui::registerServices once at start.
namespace tessel::gui {

class CWindowSystemRegistry;
class IAnimationManager;
class IFontFactory;
class IImageManager;
class IImageScanConverterManager;
class IWindowSystem;

// Binds the accessors of this area (getImageManager, getWindowSystem, ...) to their creators.
void registerServices();

} // namespace tessel::gui

namespace tessel {

P<gui::IAnimationManager> createAnimationManager();
P<gui::IFontFactory> createFontFactory();
P<gui::IImageManager> createImageManager();
P<gui::IImageScanConverterManager> createImageScanConverterManager();
P<gui::IWindowSystem> createWindowSystem();
P<gui::CWindowSystemRegistry> createWindowSystemRegistry();

P<gui::CWindowSystemRegistry>& getWindowSystemRegistry();

} // namespace tessel
