#pragma once

#include "tessel/IBase.h"
#include "tessel/IMultiFormatData.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel::gui {

class IDragDropOperation;

// Follows a drag that the program started.
class IDragDropListener : public virtual IBase {
public:
    // While the drag moves; the operation's effect is the one currently proposed.
    virtual void dragFeedback(IDragDropOperation* operation) = 0;
    // Once, when the drag has ended; the operation's effect is the final one.
    virtual void dragFinished(IDragDropOperation* operation) = 0;
};

// A drag-and-drop operation started by the window system. Effects are the drop-effect
// bits: copy 1, move 2, link 4.
class IDragDropOperation : public virtual IBase {
public:
    enum { eEffectNone = 0, eEffectCopy = 1, eEffectMove = 2, eEffectLink = 4 };

    // Runs the drag and returns when it has ended; a second start raises CError.
    virtual void start() = 0;
    virtual bool isStarted() = 0;
    virtual bool isFinished() = 0;
    virtual P<IMultiFormatData> getData() = 0;
    virtual int32_t getAllowedEffects() = 0;
    // One of 0, 1, 2 and 4.
    virtual int32_t getEffect() = 0;
    // Kept for the caller.
    virtual void setAttachedObject(IBase* object) = 0;
    virtual P<IBase> getAttachedObject() = 0;
    virtual void addDragDropListenerWeak(IDragDropListener* listener) = 0;
    virtual void addDragDropListener(IDragDropListener* listener) = 0;
    virtual bool removeDragDropListener(IDragDropListener* listener) = 0;
};

} // namespace tessel::gui
