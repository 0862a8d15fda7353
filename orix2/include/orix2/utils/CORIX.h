#pragma once

#include "orix2/orix2.h"
#include "orix2/utils/CProject.h"
#include "orix2/utils/IDataDisc.h"
#include "orix2/utils/IFileObject.h"
#include "tessel/CObject.h"
#include "tessel/IFileSystem.h"
#include "tessel/ISeekableInStream.h"

namespace orix2::utils {

// The process-wide holder of the disc-access library's handle.
class CORIX : public tessel::CObject {
public:
    CORIX() = default;
    ~CORIX() override;
    CORIX(const CORIX&) = delete;
    CORIX& operator=(const CORIX&) = delete;

    // Keeps the handle of ORIX_Initialize with a reference of its own.
    void setHandle(ORIX_HANDLE handle);
    ORIX_HANDLE getHandle() const { return m_handle; }

    // The file system of the disc's data component.
    tessel::P<tessel::IFileSystem> createFileSystem(IDataDisc* disc);
    // The data of a disc entry; none when the entry has no data or the library opens none.
    tessel::P<tessel::ISeekableInStream> openStream(IFileObject* entry);
    // A new disc-image project; CORIXException "ORIX not initialized" without a handle.
    tessel::P<CProject> createDiscImageProject();

private:
    ORIX_HANDLE m_handle = nullptr;
};

// The process's CORIX, created empty on first request.
tessel::P<CORIX>& getORIX();

} // namespace orix2::utils
