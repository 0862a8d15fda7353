#include "tessel/gui/CFileDropEvent.h"

#include "tessel/IFileObject.h"
#include "tessel/IURI.h"
#include "tessel/cast.h"

namespace tessel::gui {

CFileDropEvent::CFileDropEvent(IBase* source, const CPoint& position, IConstArray* files)
    : TEventBase(source), m_position(position), m_files(make<CConstArray>()) {
    if (!files)
        return;
    for (int32_t i = 0; i < files->getCount(); ++i)
        addFile(files->get(i));
}

void CFileDropEvent::addFile(IBase* object) {
    if (IURI* uri = queryCast<IURI>(object)) {
        m_files->add(uri);
        return;
    }
    P<IURI> uri = checkedCast<IFileObject>(object)->getURI();
    m_files->add(uri.get());
}

} // namespace tessel::gui
