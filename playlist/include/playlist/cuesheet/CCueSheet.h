#pragma once

#include "playlist/cuesheet/ICueSheetFile.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/ITextFileReader.h"

#include <cstdint>

namespace playlist::cuesheet {

// Line kinds of a CUE sheet, by keyword.
enum ECueLineKind : int32_t {
    eCueFile = 0,
    eCueTrack = 1,
    eCueIndex = 2,
    eCueDiscId = 3,
    eCueCatalog = 4,
    eCueCdTextFile = 5,
    eCueTitle = 6,
    eCueComment = 7,
    eCueDate = 8,
    eCueFlags = 9,
    eCueGenre = 10,
    eCueIsrc = 11,
    eCuePerformer = 12,
    eCueSongwriter = 13,
    eCueOther = 14,
};

// A CUE sheet: FILE sections of tracks under a title, performer and songwriter. Sheets
// are read tolerantly (what cannot be understood is logged as a warning under
// "CCueSheet" and skipped) and written as UTF-8 with a byte-order mark and CR LF.
class CCueSheet : public tessel::CObject {
public:
    CCueSheet();
    // Reads the file; with splitIndexes every INDEX beyond 01 starts a track of its own.
    CCueSheet(const tessel::IURI* source, bool splitIndexes);

    void load(const tessel::IURI* source, bool splitIndexes);
    // Replaces the target whole; false, leaving the target as it was, when the sheet has
    // no sections or a section or track cannot be written. With relativePaths the FILE
    // lines name the files relative to the target's folder.
    bool save(const tessel::IURI* target, bool relativePaths);

    void addFile(ICueSheetFile* file);
    tessel::P<ICueSheetFile> getFile(int32_t position);
    int32_t getFileCount();
    tessel::P<tessel::IURI> getUri();

    tessel::String getTitle();
    void setTitle(const tessel::String& title);
    tessel::String getPerformer();
    void setPerformer(const tessel::String& performer);
    tessel::String getSongwriter();
    void setSongwriter(const tessel::String& songwriter);

    // The kind of a line and its value: keywords are exact and case-sensitive, "REM X v"
    // reads as "X v", and quotes are stripped from both ends of the value.
    static ECueLineKind classifyLine(const tessel::String& line, tessel::String& value);

private:
    tessel::String parseFileSection(tessel::ITextFileReader& reader, ICueSheetFile& file, ICueSheetTrack& pattern,
                                    bool splitIndexes);
    void warn(const char16_t* message, const tessel::String& line);

    tessel::P<tessel::IURI> m_uri;
    tessel::String m_title;
    tessel::String m_performer;
    tessel::String m_songwriter;
    tessel::P<tessel::CArray> m_files;
};

// "mm:ss:ff" to seconds; -1 for an empty text or one without exactly three parts.
double cueTimeToSeconds(const tessel::String& time);
// Seconds to "mm:ss:ff", rounded to whole frames; the empty text for a negative value.
tessel::String secondsToCueTime(double seconds);

} // namespace playlist::cuesheet
