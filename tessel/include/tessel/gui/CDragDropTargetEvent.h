#pragma once

#include "tessel/CRect.h"
#include "tessel/IMultiFormatData.h"
#include "tessel/gui/TEventBase.h"

#include <cstdint>

namespace tessel::gui {

class IDragDropTargetEvent : public virtual IEvent {
public:
    virtual P<IMultiFormatData> getData() = 0;
    virtual CPoint getPosition() = 0;
    // The drop operation currently proposed.
    virtual int32_t getEffect() = 0;
};

// Made once when a drag enters a window and kept for the whole drag; the native drop
// target moves it along before each notification.
class CDragDropTargetEvent : public TEventBase<IDragDropTargetEvent> {
public:
    CDragDropTargetEvent(IBase* source, IMultiFormatData* data, const CPoint& position, int32_t effect)
        : TEventBase(source), m_data(data), m_position(position), m_effect(effect) {}

    P<IMultiFormatData> getData() override { return m_data; }
    CPoint getPosition() override { return m_position; }
    int32_t getEffect() override { return m_effect; }

    void setPosition(const CPoint& position) { m_position = position; }
    void setEffect(int32_t effect) { m_effect = effect; }

private:
    P<IMultiFormatData> m_data;
    CPoint m_position;
    int32_t m_effect;
};

} // namespace tessel::gui
