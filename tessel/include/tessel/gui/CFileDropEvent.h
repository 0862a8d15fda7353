#pragma once

#include "tessel/CConstArray.h"
#include "tessel/CRect.h"
#include "tessel/IConstArray.h"
#include "tessel/gui/TEventBase.h"

namespace tessel::gui {

class IFileDropEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() = 0;
    // The dropped items' URIs (IURI).
    virtual P<IConstArray> getFiles() = 0;
};

class CFileDropEvent : public TEventBase<IFileDropEvent> {
public:
    // The list's URIs are copied into the event's own list; none gives an empty one.
    CFileDropEvent(IBase* source, const CPoint& position, IConstArray* files);

    CPoint getPosition() override { return m_position; }
    P<IConstArray> getFiles() override { return m_files; }
    // Stores the URI the object gives (an IURI, or an object with a URI).
    void addFile(IBase* object);

private:
    CPoint m_position;
    P<CConstArray> m_files;
};

} // namespace tessel::gui
