#pragma once

#include "filetag/IFileTag.h"

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace filetag {

// Makes the tag object of an audio file by its extension, opened.
class CFileTagFactory : public tessel::CObject {
public:
    CFileTagFactory() = default;

    // A new, opened tag object; none when the extension names no tag kind (unless empty
    // tags are enabled). The RIFF tag's read errors pass on.
    tessel::P<IFileTag> create(const tessel::IURI& uri);
    // ".mp3", ".wav", ".flac", ".ogg", ".opus", ".wma", ".asf", ".mp4", ".aac", ".m4a" in any
    // case. ".ape" is served by `create` but not listed.
    bool isSupported(const tessel::IURI& uri);

    // Off by default: unknown extensions then give CEmptyFileTag instead of none.
    void setCreateEmptyTags(bool on) { m_createEmptyTags = on; }
    // Empty by default: a suffix cut off the extension before the choice (".part").
    void setIgnoredSuffix(const tessel::String& suffix) { m_ignoredSuffix = suffix; }

private:
    bool m_createEmptyTags = false;
    tessel::String m_ignoredSuffix;
};

// The process-wide factory.
tessel::P<CFileTagFactory>& getFileTagFactory();

} // namespace filetag
