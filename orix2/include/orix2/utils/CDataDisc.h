#pragma once

#include "orix2/utils/IDataDisc.h"
#include "tessel/CObject.h"

namespace orix2::utils {

// The wrappers of a disc handle by the disc's components. Each adds a library reference of
// its own to the handle and keeps a clone of the source URI.
class CDataDisc : public tessel::CObject, public virtual IDataDisc {
public:
    CDataDisc(ORIX_HANDLE handle, const tessel::IURI* sourceUri);
    ~CDataDisc() override;
    CDataDisc(const CDataDisc&) = delete;
    CDataDisc& operator=(const CDataDisc&) = delete;

    bool isVirtual() override;
    tessel::P<tessel::IURI> getSourceUri() override;
    ORIX_HANDLE getHandle() override;
    tessel::String getTitle() override;
    tessel::P<tessel::IFileObjectCursor> createCursor(const tessel::String& path) override;

private:
    ORIX_HANDLE m_handle;
    tessel::P<tessel::IURI> m_sourceUri;
};

} // namespace orix2::utils
