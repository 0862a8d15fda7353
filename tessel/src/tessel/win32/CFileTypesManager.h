#pragma once

#include "tessel/CObject.h"
#include "tessel/IFileTypesManager.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tessel::win32 {

// File types from the desktop's content types (shared-mime-info through GIO): the
// description, icon and default program of each. The registered extensions are the
// "*.ext" globs of the MIME database.
class CFileTypesManager : public CObject, public virtual IFileTypesManager {
public:
    // The first complete walk keeps the list; later walks only visit it.
    bool forEachFileType(IFileTypeVisitor* visitor, int32_t argument) override;
    // Types found are kept by the extension in lower case; misses are asked again.
    P<IFileType> getFileType(const String& extension) override;
    // By extension, except for folders, ".exe" and ".lnk" files, which are kept by their
    // path in lower case.
    P<IFileType> getFileTypeOf(const IURI& uri) override;

    // The extensions ("*.ext" globs) of the MIME databases in the XDG data folders, in
    // ascending order without regard to case; of spellings that differ only in case the
    // first one found.
    static std::vector<std::string> listRegisteredExtensions();
    // The perceived type of a content type: 1 text, 2 image, 3 audio, 4 video,
    // 5 compressed, 7 programs and libraries, 0 none of these.
    static int32_t perceivedTypeOf(const std::string& contentType);

private:
    bool enumerate(IFileTypeVisitor* visitor, int32_t argument);

    std::recursive_mutex m_mutex;
    bool m_loaded = false;
    std::vector<P<IFileType>> m_fileTypes;
    std::map<int32_t, std::vector<size_t>> m_perceivedTypes;
    std::map<std::string, P<IFileType>> m_cache;
};

} // namespace tessel::win32
