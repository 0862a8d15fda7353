#pragma once

#include "filetag/IFileTag.h"

#include "tessel/CObject.h"
#include "tessel/IURI.h"
#include "tessel/P.h"

#include <cstdint>
#include <vector>

namespace filetag::rifftag {

// The INFO list of a RIFF/WAVE file, read and written by this class itself. Its text is
// Latin-1; it keeps no album artist and no pictures. Unlike the other tags it lets the
// stream errors of reading and writing pass to the caller.
class CRIFFTag : public tessel::CObject, public virtual IFileTag {
public:
    // The INFO list read from a file is held in memory; larger ones are refused as corrupt.
    static constexpr uint32_t kMaxInfoSize = 16u * 1024u * 1024u;

    explicit CRIFFTag(const tessel::IURI& uri);
    ~CRIFFTag() override;

    bool isOpen() override { return m_open; }
    // CFileFormatNotSupportedError for a file that is not RIFF/WAVE, CFileCorruptedError for
    // an INFO list that does not fit the file.
    void open() override;
    void close() override;
    tessel::P<tessel::IURI> getURI() override;
    // When changed: the file is rewritten whole with every old INFO list dropped and the new
    // one appended; a failure leaves the old file as it was.
    void save() override;
    void setTitle(const tessel::String& value) override;
    tessel::String getTitle() override;
    void setArtist(const tessel::String& value) override;
    tessel::String getArtist() override;
    // Read from "IPRD", or "IALB" when that is empty; written to "IPRD".
    void setAlbum(const tessel::String& value) override;
    tessel::String getAlbum() override;
    void setAlbumArtist(const tessel::String&) override {}
    tessel::String getAlbumArtist() override;
    void setTrackNumber(const tessel::String& value) override;
    tessel::String getTrackNumber() override;
    void setYear(const tessel::String& value) override;
    tessel::String getYear() override;
    void setGenre(const tessel::String& value) override;
    tessel::String getGenre() override;
    void setComment(const tessel::String& value) override;
    tessel::String getComment() override;
    uint32_t getSupportedFields() override { return 247; }

private:
    // Offset of the sub-chunk with the identifier, or -1.
    int64_t findSubChunk(const char* id) const;
    tessel::String readField(const char* id) const;
    void writeField(const char* id, const tessel::String& value);

    tessel::P<tessel::IURI> m_uri;
    bool m_open = false;
    bool m_modified = false;
    // "LIST", size, "INFO" and the sub-chunks; empty without an INFO list.
    std::vector<uint8_t> m_info;
};

} // namespace filetag::rifftag
