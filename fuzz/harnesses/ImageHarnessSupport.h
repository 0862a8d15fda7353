#pragma once

#include "../FuzzSupport.h"

#include "tessel/gui/IAnimation.h"
#include "tessel/gui/IImage.h"
#include "tessel/gui/services.h"

namespace fuzz {

// Scans convert through the process-wide converter manager.
inline void registerImageServices() {
    static const bool registered = (tessel::gui::registerServices(), true);
    (void)registered;
}

// Plays the first frames of an animation the way a window shows it.
inline void playFrames(tessel::IBase* loaded) {
    auto* animation = dynamic_cast<tessel::gui::IAnimation*>(loaded);
    if (!animation)
        return;
    tessel::P<tessel::gui::IAnimationState> state = animation->createState();
    for (int i = 0; i < 8 && state->nextFrame(); ++i)
        state->getFrameDelay();
}

} // namespace fuzz
