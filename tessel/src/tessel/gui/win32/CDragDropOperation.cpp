#include "tessel/gui/win32/CDragDropOperation.h"

#include "tessel/CException.h"
#include "tessel/CMutexLock.h"
#include "tessel/gui/win32/CMultiFormatDataToDataObject.h"
#include "tessel/gui/win32/dragDropRules.h"

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <atomic>

namespace tessel::gui::win32 {

namespace {

// Drags run on the GUI thread, one at a time.
CDragDropOperation* g_running = nullptr;

class CDropSource : public wxDropSource {
public:
    CDropSource(CDragDropOperation* operation, wxDataObject& data, wxWindow* window)
        : wxDropSource(data, window), m_operation(operation) {}

    bool GiveFeedback(wxDragResult effect) override {
        m_operation->giveFeedback(dropEffectOfDragResult(effect));
        // The desktop's standard drag cursors.
        return false;
    }

private:
    CDragDropOperation* m_operation;
};

// The window a drag leaves from: the one holding the mouse, else the one under it, else
// the application's top window.
wxWindow* dragWindow() {
    if (wxWindow* captured = wxWindow::GetCapture())
        return captured;
    if (wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition()))
        return under;
    return wxTheApp->GetTopWindow();
}

} // namespace

CDragDropOperation::CDragDropOperation(IMultiFormatData* data, int32_t dragButton, int32_t allowedEffects)
    : m_allowedEffects(allowedEffects), m_dragButton(dragButton), m_data(data), m_lock(createMutex()) {}

CDragDropOperation::~CDragDropOperation() = default;

P<CDragDropOperation> CDragDropOperation::getRunning() {
    return g_running;
}

void CDragDropOperation::start() {
    if (m_started)
        throw CError(u"The drag & drop operation has already begun.");
    m_started = true;
    int32_t effect = eEffectNone;
    wxWindow* window = wxTheApp && wxTheApp->IsGUI() ? dragWindow() : nullptr;
    if (window) {
        tessel::win32::CMultiFormatDataToDataObject object(m_data);
        // Nothing to offer: wx refuses such a drag with an assertion.
        if (object.GetFormatCount() == 0) {
            finish(eEffectNone);
            return;
        }
        CDropSource source(this, object, window);
        P<CDragDropOperation> self(this);
        CDragDropOperation* previous = g_running;
        g_running = this;
        const int flags = (m_allowedEffects & eEffectMove) ? wxDrag_AllowMove : wxDrag_CopyOnly;
        const wxDragResult result = source.DoDragDrop(flags);
        g_running = previous;
        effect = dropEffectOfDragResult(result) & m_allowedEffects & 7;
    }
    finish(effect);
}

void CDragDropOperation::finish(int32_t effect) {
    {
        CMutexLock lock(m_lock);
        m_effect = normalizeDropEffect(effect);
        m_finished = true;
    }
    m_listeners.notifyAll([this](IDragDropListener* listener) { listener->dragFinished(this); });
}

void CDragDropOperation::giveFeedback(int32_t effect) {
    int32_t count = 0;
    {
        CMutexLock lock(m_lock);
        m_effect = normalizeDropEffect(effect);
        count = m_listeners.getCount();
    }
    if (count > 0)
        m_listeners.notifyAll([this](IDragDropListener* listener) { listener->dragFeedback(this); });
}

bool CDragDropOperation::isStarted() {
    return m_started;
}

bool CDragDropOperation::isFinished() {
    CMutexLock lock(m_lock);
    return m_finished;
}

P<IMultiFormatData> CDragDropOperation::getData() {
    return m_data;
}

int32_t CDragDropOperation::getAllowedEffects() {
    return m_allowedEffects;
}

int32_t CDragDropOperation::getEffect() {
    CMutexLock lock(m_lock);
    return m_effect;
}

void CDragDropOperation::setAttachedObject(IBase* object) {
    m_attachedObject = object;
}

P<IBase> CDragDropOperation::getAttachedObject() {
    return m_attachedObject;
}

void CDragDropOperation::addDragDropListenerWeak(IDragDropListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, false);
}

void CDragDropOperation::addDragDropListener(IDragDropListener* listener) {
    CMutexLock lock(m_lock);
    m_listeners.add(listener, true);
}

bool CDragDropOperation::removeDragDropListener(IDragDropListener* listener) {
    CMutexLock lock(m_lock);
    return m_listeners.remove(listener);
}

} // namespace tessel::gui::win32
