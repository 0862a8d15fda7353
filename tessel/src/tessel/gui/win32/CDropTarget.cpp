#include "tessel/gui/win32/CDropTarget.h"

#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CDragDropOperation.h"
#include "tessel/gui/win32/dragDropRules.h"
#include "tessel/gui/win32/transferFormats.h"

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace tessel::gui::win32 {

namespace {

using tessel::win32::CDataObjectToMultiFormatData;
using tessel::win32::SReceivedFormat;

// What wx hands the window: the drag of this process comes with its own data; other
// programs' files and links are read at the drop.
class CWxDropTarget : public wxDropTarget {
public:
    explicit CWxDropTarget(CDropTarget* target) : m_target(target) {
        auto* composite = new wxDataObjectComposite;
        m_fileList = new wxCustomDataObject(wxDataFormat(tessel::win32::kFileListFormat));
        m_link = new wxCustomDataObject(wxDataFormat(tessel::win32::kLinkFormat));
        composite->Add(m_fileList, true);
        composite->Add(m_link);
        SetDataObject(composite);
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override {
        P<CDragDropOperation> running = CDragDropOperation::getRunning();
        P<IMultiFormatData> data;
        int32_t offered = IDragDropOperation::eEffectCopy | IDragDropOperation::eEffectMove;
        if (running) {
            data = running->getData();
            offered = running->getAllowedEffects() & 7;
        } else {
            data = make<CDataObjectToMultiFormatData>();
        }
        m_offered = offered;
        (void)def;
        return toResult(m_target->dragEnter(data.get(), currentModifierKeys(), {x, y}, offered));
    }

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
        int32_t effect = m_offered;
        if (!m_target->dragOver(currentModifierKeys(), {x, y}, effect))
            return wxDragNone;
        return toResult(effect);
    }

    void OnLeave() override { m_target->deferLeave(); }

    bool OnDrop(wxCoord, wxCoord) override { return m_target->getCurrentEvent().get() != nullptr; }

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
        P<IMultiFormatData> received;
        if (!CDragDropOperation::getRunning() && GetData()) {
            std::vector<SReceivedFormat> formats;
            for (wxCustomDataObject* part : {m_fileList, m_link}) {
                if (part->GetSize() == 0)
                    continue;
                const auto* bytes = static_cast<const uint8_t*>(part->GetData());
                formats.push_back({std::string(part->GetFormat().GetId().utf8_str()),
                                   std::vector<uint8_t>(bytes, bytes + part->GetSize())});
            }
            received = make<CDataObjectToMultiFormatData>(formats);
        }
        int32_t effect = m_offered;
        if (!m_target->drop(currentModifierKeys(), {x, y}, effect, received.get()))
            return wxDragNone;
        return toResult(effect);
    }

private:
    static wxDragResult toResult(int32_t effect) { return static_cast<wxDragResult>(dragResultOfDropEffect(effect)); }

    P<CDropTarget> m_target;
    wxCustomDataObject* m_fileList;
    wxCustomDataObject* m_link;
    int32_t m_offered = 0;
};

} // namespace

int32_t currentModifierKeys() {
    if (!wxTheApp || !wxTheApp->IsGUI())
        return 0;
    int32_t keys = 0;
    if (wxGetKeyState(WXK_SHIFT))
        keys |= kKeyShift;
    if (wxGetKeyState(WXK_CONTROL))
        keys |= kKeyControl;
    return keys;
}

CDropTarget::CDropTarget(IBase* source, HWND window, IDragDropTargetListener* listener, bool owning)
    : m_source(source), m_window(window), m_listener(listener, owning) {}

CDropTarget::~CDropTarget() = default;

int32_t CDropTarget::choose(int32_t keyState, int32_t offered) {
    const int32_t accepted = m_listener ? m_listener->getAcceptedEffects(m_current.get()) : 0;
    const int32_t effect = chooseDropEffect(keyState, accepted, offered);
    m_current->setEffect(effect);
    return effect;
}

int32_t CDropTarget::dragEnter(IMultiFormatData* data, int32_t keyState, const CPoint& point, int32_t offered) {
    P<CDropTarget> self(this);
    m_leaveDeferred = false;
    m_current = make<CDragDropTargetEvent>(m_source, data, point, 0);
    P<CDragDropTargetEvent> event = m_current;
    const int32_t effect = choose(keyState, offered);
    if (m_listener)
        m_listener->dragEntered(event.get());
    return effect;
}

bool CDropTarget::dragOver(int32_t keyState, const CPoint& point, int32_t& effect) {
    if (!m_current)
        return false;
    m_leaveDeferred = false;
    P<CDragDropTargetEvent> event = m_current;
    event->setPosition(point);
    effect = choose(keyState, effect);
    if (m_listener)
        m_listener->dragMoved(event.get());
    return true;
}

bool CDropTarget::dragLeave() {
    if (!m_current)
        return false;
    m_leaveDeferred = false;
    P<CDragDropTargetEvent> event = m_current;
    if (m_listener)
        m_listener->dragLeft(event.get());
    if (m_current == event)
        m_current = nullptr;
    return true;
}

bool CDropTarget::drop(int32_t keyState, const CPoint& point, int32_t& effect, IMultiFormatData* received) {
    if (!m_current)
        return false;
    m_leaveDeferred = false;
    P<CDragDropTargetEvent> event = m_current;
    if (received) {
        event = make<CDragDropTargetEvent>(m_source, received, point, event->getEffect());
        m_current = event;
    }
    event->setPosition(point);
    effect = choose(keyState, effect);
    if (m_listener)
        m_listener->dropped(event.get());
    if (m_current == event)
        m_current = nullptr;
    return true;
}

void CDropTarget::deferLeave() {
    if (!m_current || m_leaveDeferred)
        return;
    m_leaveDeferred = true;
    P<CDropTarget> self(this);
    if (wxTheApp)
        wxTheApp->CallAfter([self] { self->finishDeferredLeave(); });
    else
        finishDeferredLeave();
}

void CDropTarget::finishDeferredLeave() {
    if (m_leaveDeferred)
        dragLeave();
}

void CDropTarget::registerOnWindow() {
    if (!m_window || m_registered)
        return;
    m_window->SetDropTarget(new CWxDropTarget(this));
    m_registered = true;
}

void CDropTarget::revoke() {
    if (!m_window || !m_registered)
        return;
    m_registered = false;
    // wx deletes the target it held, and with it that target's reference to this object.
    m_window->SetDropTarget(nullptr);
}

} // namespace tessel::gui::win32
