#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/TFrailArray.h"
#include "tessel/gui/IDragDropOperation.h"

namespace tessel::gui::win32 {

// A drag started by the program: wx's drag loop runs over the data offered to the desktop,
// the operation keeps the proposed and the final effect and tells its listeners. GTK ends
// the drag itself on Escape or on the release of the button that started it.
class CDragDropOperation : public CObject, public virtual IDragDropOperation {
public:
    // `dragButton`: 0 left, 1 right, 2 middle.
    CDragDropOperation(IMultiFormatData* data, int32_t dragButton, int32_t allowedEffects);
    ~CDragDropOperation() override;

    // CError "The drag & drop operation has already begun." when started before; CCastError
    // as the desktop's data object raises it for malformed data. Without a wx GUI
    // application or a window to drag from the drag ends at once with effect 0.
    void start() override;
    bool isStarted() override;
    bool isFinished() override;
    P<IMultiFormatData> getData() override;
    int32_t getAllowedEffects() override;
    int32_t getEffect() override;
    void setAttachedObject(IBase* object) override;
    P<IBase> getAttachedObject() override;
    void addDragDropListenerWeak(IDragDropListener* listener) override;
    void addDragDropListener(IDragDropListener* listener) override;
    bool removeDragDropListener(IDragDropListener* listener) override;

    int32_t getDragButton() const { return m_dragButton; }
    // The drag loop's report of the effect now proposed; listeners hear dragFeedback.
    void giveFeedback(int32_t effect);
    // The end of the drag with the effect reported; the effect is normalised, the
    // operation finished and every listener told dragFinished once.
    void finish(int32_t effect);

    // The drag that this process runs now, or null; drop targets of the process read its
    // data and allowed effects directly.
    static P<CDragDropOperation> getRunning();

private:
    bool m_started = false;
    bool m_finished = false;
    int32_t m_allowedEffects;
    int32_t m_effect = 0;
    int32_t m_dragButton;
    P<IMultiFormatData> m_data;
    P<IBase> m_attachedObject;
    TFrailArray<IDragDropListener> m_listeners;
    P<IMutex> m_lock;
};

} // namespace tessel::gui::win32
