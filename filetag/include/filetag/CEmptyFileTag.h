#pragma once

#include "filetag/IFileTag.h"

#include "tessel/CObject.h"

namespace filetag {

// The tag of a file of no known kind: it opens and closes but keeps nothing.
class CEmptyFileTag : public tessel::CObject, public virtual IFileTag {
public:
    CEmptyFileTag() = default;

    bool isOpen() override { return m_open; }
    void open() override { m_open = true; }
    void close() override { m_open = false; }
    tessel::P<tessel::IURI> getURI() override { return nullptr; }
    void save() override {}
    void setTitle(const tessel::String&) override {}
    tessel::String getTitle() override;
    void setArtist(const tessel::String&) override {}
    tessel::String getArtist() override;
    void setAlbum(const tessel::String&) override {}
    tessel::String getAlbum() override;
    void setAlbumArtist(const tessel::String&) override {}
    tessel::String getAlbumArtist() override;
    void setTrackNumber(const tessel::String&) override {}
    tessel::String getTrackNumber() override;
    void setYear(const tessel::String&) override {}
    tessel::String getYear() override;
    void setGenre(const tessel::String&) override {}
    tessel::String getGenre() override;
    void setComment(const tessel::String&) override {}
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 255; }

private:
    bool m_open = false;
};

} // namespace filetag
