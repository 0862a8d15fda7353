#pragma once

#include "tessel/CObject.h"
#include "tessel/CRect.h"
#include "tessel/PFrail.h"
#include "tessel/gui/CDragDropTargetEvent.h"
#include "tessel/gui/windowListeners.h"
#include "tessel/gui/win32/wxHandles.h"

namespace tessel::gui::win32 {

// The drop target of a window that accepts drops: it turns the desktop's drag over the
// window into the drag-and-drop target events of the window's listener, which says what it
// accepts; the effect follows the drop-effect rules. Points are client coordinates.
class CDropTarget : public CObject {
public:
    // `source` is the window handed to every event; `window` the native window.
    CDropTarget(IBase* source, HWND window, IDragDropTargetListener* listener, bool owning);
    ~CDropTarget() override;

    // A drag came in offering these effects; answers the chosen effect.
    int32_t dragEnter(IMultiFormatData* data, int32_t keyState, const CPoint& point, int32_t offered);
    // False without a drag over the window; `effect` is in: offered, out: chosen.
    bool dragOver(int32_t keyState, const CPoint& point, int32_t& effect);
    bool dragLeave();
    // The listener's `dropped` gets the event made when the drag came in, or, when
    // `received` is given (data that the desktop hands over only at the drop), a new one
    // over it.
    bool drop(int32_t keyState, const CPoint& point, int32_t& effect, IMultiFormatData* received = nullptr);

    // GTK says a drag left just before it drops: the leave waits until the main loop runs
    // again and is forgotten when the drop comes first.
    void deferLeave();
    void finishDeferredLeave();

    // Installs a wx drop target on the native window, or takes it away again.
    void registerOnWindow();
    void revoke();

    P<CDragDropTargetEvent> getCurrentEvent() const { return m_current; }

private:
    int32_t choose(int32_t keyState, int32_t offered);

    IBase* m_source;
    HWND m_window;
    PFrail<IDragDropTargetListener> m_listener;
    P<CDragDropTargetEvent> m_current;
    bool m_leaveDeferred = false;
    bool m_registered = false;
};

// The modifier bits of the keys down now (Shift 4, Ctrl 8).
int32_t currentModifierKeys();

} // namespace tessel::gui::win32
