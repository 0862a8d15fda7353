// Drives and writing: no drive is known yet, and projects other than disc images cannot
// be made, so these calls answer "not supported".
#include "Handles.h"

using namespace orix2;

namespace {

template <class R> R notSupported(R result) {
    setLastError(ORIX_ERROR_NOT_SUPPORTED);
    return result;
}

} // namespace

extern "C" {

int32_t ORIX_EnumerateDrives(ORIX_HANDLE library) {
    return handleAs<CLibrary>(library) ? 1 : 0;
}

int32_t ORIX_GetDriveCount(ORIX_HANDLE library) {
    handleAs<CLibrary>(library);
    return 0;
}

ORIX_HANDLE ORIX_OpenDrive(ORIX_HANDLE, int32_t) {
    setLastError(ORIX_ERROR_NO_SUCH_OBJECT);
    return nullptr;
}

const ORIX_WCHAR* ORIX_DriveGetNameW(ORIX_HANDLE) {
    return notSupported<const ORIX_WCHAR*>(nullptr);
}

const ORIX_WCHAR* ORIX_DriveGetPathW(ORIX_HANDLE) {
    return notSupported<const ORIX_WCHAR*>(nullptr);
}

int32_t ORIX_DriveOpenTray(ORIX_HANDLE) {
    return notSupported(0);
}

int32_t ORIX_DriveCloseTray(ORIX_HANDLE) {
    return notSupported(0);
}

ORIX_HANDLE ORIX_DriveOpenDisc(ORIX_HANDLE) {
    return notSupported<ORIX_HANDLE>(nullptr);
}

int32_t ORIX_DiscDataCreateFolderW(ORIX_HANDLE disc, const ORIX_WCHAR*) {
    CDisc* object = handleAs<CDisc>(disc);
    if (object && object->isVirtual())
        setLastError(ORIX_ERROR_DISC_NOT_WRITABLE);
    return 0;
}

int32_t ORIX_DiscDataAddFileW(ORIX_HANDLE disc, const ORIX_WCHAR*, const ORIX_WCHAR*) {
    CDisc* object = handleAs<CDisc>(disc);
    if (object && object->isVirtual())
        setLastError(ORIX_ERROR_DISC_NOT_WRITABLE);
    return 0;
}

ORIX_HANDLE ORIX_CreateDataProject(ORIX_HANDLE) {
    return notSupported<ORIX_HANDLE>(nullptr);
}

ORIX_HANDLE ORIX_CreateEraseProject(ORIX_HANDLE) {
    return notSupported<ORIX_HANDLE>(nullptr);
}

int32_t ORIX_ProjectSetType(ORIX_HANDLE, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetFinalizePolicy(ORIX_HANDLE, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetWriteMode(ORIX_HANDLE, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetDestDisc(ORIX_HANDLE, ORIX_HANDLE) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetWriteSpeed(ORIX_HANDLE, double, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetUDFVersion(ORIX_HANDLE, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetWriteOpenTray(ORIX_HANDLE, int32_t) {
    return notSupported(0);
}

int32_t ORIX_ProjectSetProgressCallback(ORIX_HANDLE, ORIX_PROGRESS_CALLBACK, void*) {
    return notSupported(0);
}

const double* ORIX_ProjectGetWriteSpeedList(ORIX_HANDLE, int32_t) {
    static const double none[] = {0.0};
    setLastError(ORIX_ERROR_NOT_SUPPORTED);
    return none;
}

int32_t ORIX_DataProjectPrepareVideoTS(ORIX_HANDLE, const ORIX_WCHAR*) {
    return notSupported(0);
}

int32_t ORIX_ProjectWrite(ORIX_HANDLE) {
    return notSupported(0);
}

} // extern "C"
