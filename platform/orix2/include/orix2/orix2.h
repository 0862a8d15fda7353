/* The disc-access library: drives, discs, disc images, data cursors, data streams and
 * writing, behind opaque counted handles.
 *
 * Conventions:
 * - Every object is a handle with a reference count. A handle answered by a create, open
 *   or get call carries one reference for the caller, dropped with ORIX_Release.
 * - Calls that act answer 1 on success. Create, open and get calls answer null on failure.
 *   ORIX_GetLastError tells the code of the last failure of the calling thread.
 * - "W" calls take and give zero-terminated UTF-16 text. Text given back belongs to the
 *   handle it was asked of and stays valid until the next call of the same kind on that
 *   handle or the handle's end; copy it at once.
 * - Sizes, positions and times are 64-bit. Times are in units of 10 ns since
 *   1900-01-01 00:00 UTC.
 */
#ifndef ORIX2_ORIX2_H
#define ORIX2_ORIX2_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ORIX_Object ORIX_Object;
typedef ORIX_Object* ORIX_HANDLE;
typedef char16_t ORIX_WCHAR;

/* Error codes of ORIX_GetLastError. */
enum {
    ORIX_ERROR_NONE = 0,
    ORIX_ERROR_INTERNAL = 1,
    ORIX_ERROR_UNSUPPORTED_API_VERSION = 2,
    ORIX_ERROR_OUT_OF_MEMORY = 3,
    ORIX_ERROR_INVALID_PARAM = 4,
    ORIX_ERROR_NO_SUCH_OBJECT = 5,
    ORIX_ERROR_NOT_FOUND = 6,
    ORIX_ERROR_NOT_SUPPORTED = 7,
    ORIX_ERROR_ABORTED = 8,
    ORIX_ERROR_ALREADY_EXISTS = 9,
    ORIX_ERROR_NOT_A_FILE = 10,
    ORIX_ERROR_NOT_A_FOLDER = 11,
    ORIX_ERROR_UNSUPPORTED_FORMAT = 12,
    ORIX_ERROR_NOT_PREPARED = 13,
    ORIX_ERROR_INCOMPATIBLE_FILE_FORMAT = 14,
    ORIX_ERROR_DEVICE = 15,
    ORIX_ERROR_CAN_NOT_WRITE = 16,
    ORIX_ERROR_BUFFER_UNDERRUN = 17,
    ORIX_ERROR_NO_DISC_IN_DRIVE = 18,
    ORIX_ERROR_DISC_NOT_VIRTUAL = 19,
    ORIX_ERROR_DISC_NOT_WRITABLE = 20,
    ORIX_ERROR_DISC_NOT_ERASABLE = 21,
    ORIX_ERROR_DISC_LOST = 22,
    ORIX_ERROR_DISC_CONTENTS_IN_USE = 23,
    ORIX_ERROR_DISC_EMPTY = 24,
    ORIX_ERROR_DISC_NOT_EMPTY = 25,
    ORIX_ERROR_NO_DATA_COMPONENT = 26,
    ORIX_ERROR_NO_AUDIO_COMPONENT = 27,
    ORIX_ERROR_NO_VIDEO_COMPONENT = 28,
    ORIX_ERROR_UNSUPPORTED_DISC_TYPE = 29,
    ORIX_ERROR_NO_DEST_DISC = 30,
    ORIX_ERROR_NO_SOURCE_DISC = 31,
    ORIX_ERROR_NOT_ENOUGH_SPACE = 32,
    ORIX_ERROR_PROJECT_NOT_WRITTEN = 33,
    ORIX_ERROR_READ_INPUT = 34,
    ORIX_ERROR_STREAM_ALREADY_OPEN = 35,
    ORIX_ERROR_STREAM_NOT_OPEN = 36,
    ORIX_ERROR_INCOMPATIBLE_FILE_SYSTEM = 37,
    ORIX_ERROR_BROKEN_FILE_SYSTEM = 38,
    ORIX_ERROR_DEST_DISC_LOST = 39,
    ORIX_ERROR_SOURCE_DISC_LOST = 40
};

/* Component types of ORIX_DiscGetComponentType. */
enum { ORIX_COMPONENT_DATA = 1, ORIX_COMPONENT_AUDIO = 2, ORIX_COMPONENT_VIDEO = 4 };

/* ORIX_DiscDataGetFreeBytesForFiles answers this when it cannot tell. */
#define ORIX_FREE_BYTES_FAILED (INT64_MIN + 1)

/* The library. Versions 0 to 11 are accepted; flags must be 0. */
ORIX_HANDLE ORIX_Initialize(int32_t version, int32_t flags);
int32_t ORIX_AddRef(ORIX_HANDLE handle);
int32_t ORIX_Release(ORIX_HANDLE handle);
int32_t ORIX_GetLastError(void);
/* The English text of an error code; unknown codes give an empty text. */
const ORIX_WCHAR* ORIX_GetErrorMessageW(int32_t code);

/* Drives. */
int32_t ORIX_EnumerateDrives(ORIX_HANDLE library);
int32_t ORIX_GetDriveCount(ORIX_HANDLE library);
ORIX_HANDLE ORIX_OpenDrive(ORIX_HANDLE library, int32_t index);
const ORIX_WCHAR* ORIX_DriveGetNameW(ORIX_HANDLE drive);
const ORIX_WCHAR* ORIX_DriveGetPathW(ORIX_HANDLE drive);
int32_t ORIX_DriveOpenTray(ORIX_HANDLE drive);
int32_t ORIX_DriveCloseTray(ORIX_HANDLE drive);
ORIX_HANDLE ORIX_DriveOpenDisc(ORIX_HANDLE drive);

/* Discs. */
int32_t ORIX_DiscGetComponentCount(ORIX_HANDLE disc);
int32_t ORIX_DiscGetComponentType(ORIX_HANDLE disc, int32_t index);
int32_t ORIX_DiscHasDataComponent(ORIX_HANDLE disc);
int32_t ORIX_DiscHasAudioComponent(ORIX_HANDLE disc);
int32_t ORIX_DiscIsVirtual(ORIX_HANDLE disc);
int32_t ORIX_DiscIsEmpty(ORIX_HANDLE disc);
/* Medium codes: 1 CD-ROM, 2 CD-R, 3 CD-RW, 4 DVD-ROM, 5 DVD-RAM, 6 DVD-R, 7 DVD-RW, 8 DVD+R,
 * 9 DVD+RW, 10 DVD+R DL, 11 DVD-R DL, 12 BD-ROM, 13 BD-R, 14 BD-RE; -1 unknown. */
int32_t ORIX_DiscGetMediumType(ORIX_HANDLE disc);
int64_t ORIX_DiscGetCapacityBytes(ORIX_HANDLE disc);
double ORIX_DiscGetUsedSpaceFraction(ORIX_HANDLE disc);
double ORIX_DiscGetFreeSpaceFraction(ORIX_HANDLE disc);
int32_t ORIX_DiscGetTrackCount(ORIX_HANDLE disc);
const ORIX_WCHAR* ORIX_DiscDataGetTitleW(ORIX_HANDLE disc);
int32_t ORIX_DiscDataGetMaxTitleLength(ORIX_HANDLE disc);
/* Bytes that files may still take; flags as 1, 0. Read-only discs answer 0. */
int64_t ORIX_DiscDataGetFreeBytesForFiles(ORIX_HANDLE disc, int32_t withFileSystem, int32_t reserved);
/* Folder paths as "a/b/" or "/a/b/"; null or "/" is the root. */
ORIX_HANDLE ORIX_DiscDataCreateCursorW(ORIX_HANDLE disc, const ORIX_WCHAR* path);
int32_t ORIX_DiscDataCreateFolderW(ORIX_HANDLE disc, const ORIX_WCHAR* path);
int32_t ORIX_DiscDataAddFileW(ORIX_HANDLE disc, const ORIX_WCHAR* localPath, const ORIX_WCHAR* discPath);

/* Data cursors. A new cursor stands before the first entry of its folder. */
int32_t ORIX_DataCursorNext(ORIX_HANDLE cursor);
int32_t ORIX_DataCursorReset(ORIX_HANDLE cursor);
/* A cursor over the folder the cursor stands on. */
ORIX_HANDLE ORIX_DataCursorCreateSubCursor(ORIX_HANDLE cursor);
int32_t ORIX_DataCursorIsFile(ORIX_HANDLE cursor);
int32_t ORIX_DataCursorIsFolder(ORIX_HANDLE cursor);
const ORIX_WCHAR* ORIX_DataCursorGetNameW(ORIX_HANDLE cursor);
int64_t ORIX_DataCursorGetSize(ORIX_HANDLE cursor);
int64_t ORIX_DataCursorGetCreatedTime(ORIX_HANDLE cursor);
int64_t ORIX_DataCursorGetLastModifiedTime(ORIX_HANDLE cursor);
int64_t ORIX_DataCursorGetLastAccessedTime(ORIX_HANDLE cursor);
/* The entry's path from the root without a leading "/"; folders end with "/". Empty
 * before the first entry and after the last. */
const ORIX_WCHAR* ORIX_DataCursorGetDiscPathW(ORIX_HANDLE cursor);
/* The URI that ORIX_CreateDataStreamFromURIW reads the entry's data from; empty for
 * folders. */
const ORIX_WCHAR* ORIX_DataCursorGetFileSourceURIW(ORIX_HANDLE cursor);

/* Data streams: prepare, open, then read and seek from the start. */
ORIX_HANDLE ORIX_CreateDataStreamFromURIW(ORIX_HANDLE library, const ORIX_WCHAR* uri, int32_t flags);
int32_t ORIX_DataStreamPrepare(ORIX_HANDLE stream);
int32_t ORIX_DataStreamOpen(ORIX_HANDLE stream);
int32_t ORIX_DataStreamRead(ORIX_HANDLE stream, void* buffer, int64_t count, int64_t* bytesRead);
int32_t ORIX_DataStreamSeek(ORIX_HANDLE stream, int64_t position);
int64_t ORIX_DataStreamGetPosition(ORIX_HANDLE stream);
int64_t ORIX_DataStreamGetLength(ORIX_HANDLE stream);
int32_t ORIX_DataStreamIsEndOfStream(ORIX_HANDLE stream);
int32_t ORIX_DataStreamClose(ORIX_HANDLE stream);

/* Projects. */
ORIX_HANDLE ORIX_CreateDiscImageProject2(ORIX_HANDLE library);
int32_t ORIX_ProjectSetSourceDiscImageFileW(ORIX_HANDLE project, const ORIX_WCHAR* path);
ORIX_HANDLE ORIX_ProjectGetVirtualDisc(ORIX_HANDLE project);
ORIX_HANDLE ORIX_CreateDataProject(ORIX_HANDLE library);
ORIX_HANDLE ORIX_CreateEraseProject(ORIX_HANDLE library);
int32_t ORIX_ProjectSetType(ORIX_HANDLE project, int32_t type);
int32_t ORIX_ProjectSetFinalizePolicy(ORIX_HANDLE project, int32_t policy);
int32_t ORIX_ProjectSetWriteMode(ORIX_HANDLE project, int32_t mode);
/* Non-zero when the disc was accepted. */
int32_t ORIX_ProjectSetDestDisc(ORIX_HANDLE project, ORIX_HANDLE disc);
int32_t ORIX_ProjectSetWriteSpeed(ORIX_HANDLE project, double speed, int32_t flags);
int32_t ORIX_ProjectSetUDFVersion(ORIX_HANDLE project, int32_t version);
int32_t ORIX_ProjectSetWriteOpenTray(ORIX_HANDLE project, int32_t open);
/* The callback answers 1 to go on and 0 to abort. */
typedef int32_t (*ORIX_PROGRESS_CALLBACK)(void* context, void* unused, int32_t phase, int32_t value);
int32_t ORIX_ProjectSetProgressCallback(ORIX_HANDLE project, ORIX_PROGRESS_CALLBACK callback, void* context);
/* Speeds ended by 0.0; owned by the project. */
const double* ORIX_ProjectGetWriteSpeedList(ORIX_HANDLE project, int32_t flags);
int32_t ORIX_DataProjectPrepareVideoTS(ORIX_HANDLE project, const ORIX_WCHAR* folder);
/* Runs the whole write. */
int32_t ORIX_ProjectWrite(ORIX_HANDLE project);

#ifdef __cplusplus
}
#endif

#endif
