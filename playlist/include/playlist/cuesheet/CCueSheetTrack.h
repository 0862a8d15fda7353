#pragma once

#include "playlist/cuesheet/ICueSheetTrack.h"

#include "tessel/CObject.h"
#include "tessel/ITextFileWriter.h"

#include <vector>

namespace playlist::cuesheet {

class CCueSheetTrack : public tessel::CObject, public virtual ICueSheetTrack {
public:
    CCueSheetTrack();

    bool hasPregap() override;
    int32_t getIndexCount() override;
    tessel::String getIndex(int32_t n) override;
    void setIndex(int32_t n, const tessel::String& time) override;
    double getIndexSeconds(int32_t n) override;
    void setIndexSeconds(int32_t n, double seconds) override;
    double getStartSeconds() override;
    void setStartSeconds(double seconds) override;
    tessel::String getTitle() override;
    void setTitle(const tessel::String& title) override;
    tessel::String getAlbum() override;
    void setAlbum(const tessel::String& album) override;
    tessel::String getPerformer() override;
    void setPerformer(const tessel::String& performer) override;
    tessel::String getGenre() override;
    void setGenre(const tessel::String& genre) override;
    tessel::String getDate() override;
    void setDate(const tessel::String& date) override;
    tessel::String getSongwriter() override;
    void setSongwriter(const tessel::String& songwriter) override;
    tessel::P<ICueSheetTrack> clone(bool withIndexes) override;

    // The TRACK block numbered `number`; false, writing nothing, without a title or
    // INDEX 01. With credits the performer and songwriter lines are written too.
    virtual bool write(tessel::ITextFileWriter& writer, int32_t number, bool withCredits);

private:
    std::vector<tessel::String> m_indexes;
    tessel::String m_title;
    tessel::String m_album;
    tessel::String m_performer;
    tessel::String m_genre;
    tessel::String m_date;
    tessel::String m_songwriter;
};

tessel::P<ICueSheetTrack> createCueSheetTrack();
tessel::P<ICueSheetTrack> createCueSheetTrackForAlbum(const tessel::String& album, const tessel::String& performer);

} // namespace playlist::cuesheet
