#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace playlist::cuesheet {

// A track of a CUE sheet. Index n holds the "mm:ss:ff" text of INDEX n (75 frames a
// second); an empty text means not set. A track always has entries 0 and 1.
class ICueSheetTrack : public virtual tessel::IBase {
public:
    // INDEX 00 is set.
    virtual bool hasPregap() = 0;
    virtual int32_t getIndexCount() = 0;
    // The empty text outside the list.
    virtual tessel::String getIndex(int32_t n) = 0;
    // Extends the list as needed; a negative n is ignored.
    virtual void setIndex(int32_t n, const tessel::String& time) = 0;
    // -1 outside the list or for a text that is no time.
    virtual double getIndexSeconds(int32_t n) = 0;
    virtual void setIndexSeconds(int32_t n, double seconds) = 0;
    // INDEX 00 with a pregap, else INDEX 01.
    virtual double getStartSeconds() = 0;
    // Sets INDEX 01.
    virtual void setStartSeconds(double seconds) = 0;
    virtual tessel::String getTitle() = 0;
    virtual void setTitle(const tessel::String& title) = 0;
    virtual tessel::String getAlbum() = 0;
    virtual void setAlbum(const tessel::String& album) = 0;
    virtual tessel::String getPerformer() = 0;
    virtual void setPerformer(const tessel::String& performer) = 0;
    virtual tessel::String getGenre() = 0;
    virtual void setGenre(const tessel::String& genre) = 0;
    virtual tessel::String getDate() = 0;
    virtual void setDate(const tessel::String& date) = 0;
    virtual tessel::String getSongwriter() = 0;
    virtual void setSongwriter(const tessel::String& songwriter) = 0;
    // The texts, and the indexes only when asked for.
    virtual tessel::P<ICueSheetTrack> clone(bool withIndexes) = 0;
};

} // namespace playlist::cuesheet
