#include "tessel/gui/win32/dragDropRules.h"

#include "tessel/gui/IDragDropOperation.h"

#include <wx/dnd.h>

namespace tessel::gui::win32 {

int32_t normalizeDropEffect(int32_t effect) {
    switch (effect) {
    case IDragDropOperation::eEffectCopy:
    case IDragDropOperation::eEffectMove:
    case IDragDropOperation::eEffectLink:
        return effect;
    default:
        return IDragDropOperation::eEffectNone;
    }
}

int32_t chooseDropEffect(int32_t keyState, int32_t accepted, int32_t offered) {
    const int32_t common = accepted & offered;
    if (keyState & kKeyControl) {
        if ((keyState & kKeyShift) && (common & IDragDropOperation::eEffectLink))
            return IDragDropOperation::eEffectLink;
        if (common & IDragDropOperation::eEffectCopy)
            return IDragDropOperation::eEffectCopy;
    }
    for (int32_t effect : {IDragDropOperation::eEffectMove, IDragDropOperation::eEffectCopy,
                           IDragDropOperation::eEffectLink}) {
        if (common & effect)
            return effect;
    }
    return IDragDropOperation::eEffectNone;
}

int32_t dropEffectOfDragResult(int32_t result) {
    switch (result) {
    case wxDragCopy:
        return IDragDropOperation::eEffectCopy;
    case wxDragMove:
        return IDragDropOperation::eEffectMove;
    case wxDragLink:
        return IDragDropOperation::eEffectLink;
    default:
        return IDragDropOperation::eEffectNone;
    }
}

int32_t dragResultOfDropEffect(int32_t effect) {
    switch (effect) {
    case IDragDropOperation::eEffectCopy:
        return wxDragCopy;
    case IDragDropOperation::eEffectMove:
        return wxDragMove;
    case IDragDropOperation::eEffectLink:
        return wxDragLink;
    default:
        return wxDragNone;
    }
}

} // namespace tessel::gui::win32
