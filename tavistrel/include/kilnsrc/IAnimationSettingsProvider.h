#pragma once

#include "kilnsrc/kilnText.h"

namespace kiln {

// The animation settings of a skin, by name.
struct AnimationSettings {
    CString name;
    // Frames per second.
    int framerate = 50;
    bool loop = true;
};

class IAnimationSettingsProvider {
public:
    virtual ~IAnimationSettingsProvider() = default;
    // Exact, case-sensitive name; null when there is none.
    virtual const AnimationSettings* GetAnimationSettings(const CString& name) = 0;
};

} // namespace kiln
