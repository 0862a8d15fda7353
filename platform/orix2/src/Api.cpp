// The library's calls: argument checks and the hand-over of references and texts; the
// work is done by the handle classes.
#include "Handles.h"

#include <cstring>

using namespace orix2;

namespace {

const char16_t* const kErrorTexts[] = {
    u"No error occurred.",
    u"Internal error.",
    u"The requested API version is not supported by the ORIX component.",
    u"Not enough memory.",
    u"An invalid parameter was passed to the function.",
    u"The specified object does not exist.",
    u"The specified object was not found.",
    u"The operation is not supported.",
    u"The operation has been aborted.",
    u"The specified object already exists.",
    u"The object is not a file.",
    u"The object is not a folder.",
    u"Unsupported file or stream format.",
    u"The object has not been prepared for the operation yet.",
    u"The file format is not compatible with the requested operation.",
    u"Error accessing the device.",
    u"The device cannot be used for writing.",
    u"A buffer underrun has occurred.",
    u"There is no disc in the drive.",
    u"The disc is not virtual. Only virtual discs can be changed.",
    u"The disc cannot be written to.",
    u"The disc is not erasable.",
    u"The disc is lost, i.e. it is not in the drive any more.",
    u"The contents of the disc are in use.",
    u"The disc is empty.",
    u"The disc is not empty.",
    u"The disc has no data component.",
    u"The disc has no audio component.",
    u"The disc has no video component.",
    u"The disc has an unsupported type.",
    u"No destination disc has been set.",
    u"No source disc has been set.",
    u"There is not enough free space on the destination disc.",
    u"The operation cannot be performed because the project has not been written yet.",
    u"Error reading input data.",
    u"The stream is already open.",
    u"The stream has not been opened yet.",
    u"The filesystem is not compatible with the operation.",
    u"The filesystem on the disc is broken.",
    u"The destination disc is lost.",
    u"The source disc is lost.",
};

constexpr int32_t kNewestVersion = 11;

// Calls of the library never let an exception out to a C caller.
template <class F, class R> R guarded(R failure, F body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        setLastError(ORIX_ERROR_OUT_OF_MEMORY);
    } catch (...) {
        setLastError(ORIX_ERROR_INTERNAL);
    }
    return failure;
}

int32_t flag(bool value) {
    return value ? 1 : 0;
}

const SEntry* currentEntry(CDataCursor* cursor) {
    const SEntry* entry = cursor->current();
    if (!entry)
        setLastError(ORIX_ERROR_NO_SUCH_OBJECT);
    return entry;
}

// A folder path as "a/b/": separators at either end and doubled ones do not matter.
bool splitPath(const std::u16string& path, std::vector<std::u16string>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" {

const ORIX_WCHAR* ORIX_GetErrorMessageW(int32_t code) {
    if (code < 0 || code >= int32_t(std::size(kErrorTexts)))
        return u"";
    return kErrorTexts[code];
}

ORIX_HANDLE ORIX_Initialize(int32_t version, int32_t flags) {
    return guarded<>(ORIX_HANDLE(nullptr), [&]() -> ORIX_HANDLE {
        if (version < 0 || version > kNewestVersion) {
            setLastError(ORIX_ERROR_UNSUPPORTED_API_VERSION);
            return nullptr;
        }
        if (flags != 0) {
            setLastError(ORIX_ERROR_INVALID_PARAM);
            return nullptr;
        }
        return new CLibrary(version);
    });
}

int32_t ORIX_DiscGetComponentCount(ORIX_HANDLE handle) {
    return guarded(0, [&] {
        CDisc* disc = handleAs<CDisc>(handle);
        return disc ? int32_t(disc->getComponents().size()) : 0;
    });
}

int32_t ORIX_DiscGetComponentType(ORIX_HANDLE handle, int32_t index) {
    return guarded(0, [&] {
        CDisc* disc = handleAs<CDisc>(handle);
        if (!disc)
            return 0;
        const std::vector<int32_t> components = disc->getComponents();
        if (index < 0 || index >= int32_t(components.size())) {
            setLastError(ORIX_ERROR_INVALID_PARAM);
            return 0;
        }
        return components[size_t(index)];
    });
}

int32_t ORIX_DiscHasDataComponent(ORIX_HANDLE handle) {
    return guarded(0, [&] {
        CDisc* disc = handleAs<CDisc>(handle);
        return flag(disc && disc->hasComponent(ORIX_COMPONENT_DATA));
    });
}

int32_t ORIX_DiscHasAudioComponent(ORIX_HANDLE handle) {
    return guarded(0, [&] {
        CDisc* disc = handleAs<CDisc>(handle);
        return flag(disc && disc->hasComponent(ORIX_COMPONENT_AUDIO));
    });
}

int32_t ORIX_DiscIsVirtual(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return flag(disc && disc->isVirtual());
}

int32_t ORIX_DiscIsEmpty(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return flag(disc && disc->isEmpty());
}

int32_t ORIX_DiscGetMediumType(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? disc->getMediumType() : -1;
}

int64_t ORIX_DiscGetCapacityBytes(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? disc->getCapacityBytes() : 0;
}

double ORIX_DiscGetUsedSpaceFraction(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? disc->getUsedSpaceFraction() : 0.0;
}

double ORIX_DiscGetFreeSpaceFraction(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? 1.0 - disc->getUsedSpaceFraction() : 0.0;
}

int32_t ORIX_DiscGetTrackCount(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? disc->getTrackCount() : 0;
}

const ORIX_WCHAR* ORIX_DiscDataGetTitleW(ORIX_HANDLE handle) {
    return guarded(static_cast<const ORIX_WCHAR*>(nullptr), [&]() -> const ORIX_WCHAR* {
        CDisc* disc = handleAs<CDisc>(handle);
        if (!disc)
            return nullptr;
        if (!disc->getDataTree()) {
            setLastError(ORIX_ERROR_NO_DATA_COMPONENT);
            return nullptr;
        }
        return disc->keepText(eTextTitle, disc->getTitle());
    });
}

int32_t ORIX_DiscDataGetMaxTitleLength(ORIX_HANDLE handle) {
    CDisc* disc = handleAs<CDisc>(handle);
    return disc ? disc->getMaxTitleLength() : 0;
}

int64_t ORIX_DiscDataGetFreeBytesForFiles(ORIX_HANDLE handle, int32_t, int32_t) {
    CDisc* disc = handleAs<CDisc>(handle);
    if (!disc)
        return ORIX_FREE_BYTES_FAILED;
    if (!disc->getDataTree() && !disc->isEmpty()) {
        setLastError(ORIX_ERROR_NO_DATA_COMPONENT);
        return ORIX_FREE_BYTES_FAILED;
    }
    return disc->getFreeBytesForFiles();
}

ORIX_HANDLE ORIX_DiscDataCreateCursorW(ORIX_HANDLE handle, const ORIX_WCHAR* path) {
    return guarded(ORIX_HANDLE(nullptr), [&]() -> ORIX_HANDLE {
        CDisc* disc = handleAs<CDisc>(handle);
        if (!disc)
            return nullptr;
        std::shared_ptr<const CDataTree> tree = disc->getDataTree();
        if (!tree) {
            setLastError(ORIX_ERROR_NO_DATA_COMPONENT);
            return nullptr;
        }
        std::vector<std::u16string> parts;
        splitPath(textOf(path), parts);
        const SEntry* folder = &tree->root;
        std::u16string folderPath;
        for (const std::u16string& part : parts) {
            const SEntry* found = nullptr;
            for (const auto& child : folder->children) {
                if (child->name == part) {
                    found = child.get();
                    break;
                }
            }
            if (!found) {
                setLastError(ORIX_ERROR_NOT_FOUND);
                return nullptr;
            }
            if (!found->folder) {
                setLastError(ORIX_ERROR_NOT_A_FOLDER);
                return nullptr;
            }
            folder = found;
            folderPath += part + u"/";
        }
        return new CDataCursor(disc, tree, folder, folderPath);
    });
}

int32_t ORIX_DataCursorNext(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    return flag(cursor && cursor->next());
}

int32_t ORIX_DataCursorReset(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    if (!cursor)
        return 0;
    cursor->reset();
    return 1;
}

ORIX_HANDLE ORIX_DataCursorCreateSubCursor(ORIX_HANDLE handle) {
    return guarded(ORIX_HANDLE(nullptr), [&]() -> ORIX_HANDLE {
        CDataCursor* cursor = handleAs<CDataCursor>(handle);
        return cursor ? cursor->createSubCursor() : nullptr;
    });
}

int32_t ORIX_DataCursorIsFile(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return flag(entry && !entry->folder);
}

int32_t ORIX_DataCursorIsFolder(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return flag(entry && entry->folder);
}

const ORIX_WCHAR* ORIX_DataCursorGetNameW(ORIX_HANDLE handle) {
    return guarded(static_cast<const ORIX_WCHAR*>(nullptr), [&]() -> const ORIX_WCHAR* {
        CDataCursor* cursor = handleAs<CDataCursor>(handle);
        const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
        return entry ? cursor->keepText(eTextName, entry->name) : nullptr;
    });
}

int64_t ORIX_DataCursorGetSize(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return entry ? entry->size : 0;
}

int64_t ORIX_DataCursorGetCreatedTime(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return entry ? entry->created : 0;
}

int64_t ORIX_DataCursorGetLastModifiedTime(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return entry ? entry->modified : 0;
}

int64_t ORIX_DataCursorGetLastAccessedTime(ORIX_HANDLE handle) {
    CDataCursor* cursor = handleAs<CDataCursor>(handle);
    const SEntry* entry = cursor ? currentEntry(cursor) : nullptr;
    return entry ? entry->accessed : 0;
}

const ORIX_WCHAR* ORIX_DataCursorGetDiscPathW(ORIX_HANDLE handle) {
    return guarded(static_cast<const ORIX_WCHAR*>(nullptr), [&]() -> const ORIX_WCHAR* {
        CDataCursor* cursor = handleAs<CDataCursor>(handle);
        return cursor ? cursor->keepText(eTextPath, cursor->discPath()) : nullptr;
    });
}

const ORIX_WCHAR* ORIX_DataCursorGetFileSourceURIW(ORIX_HANDLE handle) {
    return guarded(static_cast<const ORIX_WCHAR*>(nullptr), [&]() -> const ORIX_WCHAR* {
        CDataCursor* cursor = handleAs<CDataCursor>(handle);
        if (!cursor)
            return nullptr;
        const SEntry* entry = cursor->current();
        return cursor->keepText(eTextSourceUri, entry ? extentUri(cursor->getTree(), *entry) : std::u16string());
    });
}

ORIX_HANDLE ORIX_CreateDataStreamFromURIW(ORIX_HANDLE library, const ORIX_WCHAR* uri, int32_t) {
    return guarded(ORIX_HANDLE(nullptr), [&]() -> ORIX_HANDLE {
        if (!handleAs<CLibrary>(library))
            return nullptr;
        SExtentUri parsed;
        if (!uri || !parseExtentUri(utf8FromUTF16(uri), parsed)) {
            setLastError(ORIX_ERROR_UNSUPPORTED_FORMAT);
            return nullptr;
        }
        return new CDataStream(std::move(parsed));
    });
}

int32_t ORIX_DataStreamPrepare(ORIX_HANDLE handle) {
    return guarded(0, [&] {
        CDataStream* stream = handleAs<CDataStream>(handle);
        return flag(stream && stream->prepare());
    });
}

int32_t ORIX_DataStreamOpen(ORIX_HANDLE handle) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return flag(stream && stream->open());
}

int32_t ORIX_DataStreamRead(ORIX_HANDLE handle, void* buffer, int64_t count, int64_t* bytesRead) {
    int64_t done = 0;
    CDataStream* stream = handleAs<CDataStream>(handle);
    const bool ok = stream && guarded(false, [&] { return stream->read(buffer, count, done); });
    if (bytesRead)
        *bytesRead = done;
    return flag(ok);
}

int32_t ORIX_DataStreamSeek(ORIX_HANDLE handle, int64_t position) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return flag(stream && stream->seek(position));
}

int64_t ORIX_DataStreamGetPosition(ORIX_HANDLE handle) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return stream ? stream->getPosition() : -1;
}

int64_t ORIX_DataStreamGetLength(ORIX_HANDLE handle) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return stream ? stream->getLength() : -1;
}

int32_t ORIX_DataStreamIsEndOfStream(ORIX_HANDLE handle) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return flag(!stream || stream->isEnd());
}

int32_t ORIX_DataStreamClose(ORIX_HANDLE handle) {
    CDataStream* stream = handleAs<CDataStream>(handle);
    return flag(stream && stream->close());
}

ORIX_HANDLE ORIX_CreateDiscImageProject2(ORIX_HANDLE library) {
    return guarded(ORIX_HANDLE(nullptr), [&]() -> ORIX_HANDLE {
        CLibrary* owner = handleAs<CLibrary>(library);
        return owner ? new CImageProject(owner) : nullptr;
    });
}

int32_t ORIX_ProjectSetSourceDiscImageFileW(ORIX_HANDLE handle, const ORIX_WCHAR* path) {
    return guarded(0, [&] {
        CImageProject* project = handleAs<CImageProject>(handle);
        if (!project)
            return 0;
        if (!path || !*path) {
            setLastError(ORIX_ERROR_INVALID_PARAM);
            return 0;
        }
        return flag(project->setSourceImage(utf8FromUTF16(path)));
    });
}

ORIX_HANDLE ORIX_ProjectGetVirtualDisc(ORIX_HANDLE handle) {
    CImageProject* project = handleAs<CImageProject>(handle);
    return project ? project->getVirtualDisc() : nullptr;
}

} // extern "C"
