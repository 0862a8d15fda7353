#pragma once

#include "tessel/IBase.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace filetag {

// Bits of IFileTag::getSupportedFields.
enum : uint32_t {
    FIELD_TITLE = 1,
    FIELD_ARTIST = 2,
    FIELD_ALBUM = 4,
    FIELD_ALBUMARTIST = 8,
    FIELD_TRACKNUMBER = 16,
    FIELD_YEAR = 32,
    FIELD_GENRE = 64,
    FIELD_COMMENT = 128,
    // The object is an ICoverArtFileTag.
    FIELD_COVERART = 256,
    // Each picture carries its own picture type.
    FIELD_COVERARTTYPE = 512,
};

// The descriptive tag of one audio file: eight text fields. Setters change the tag in
// memory; `save` writes it into the file. While the tag is not open, getters give empty
// text and setters do nothing.
class IFileTag : public virtual tessel::IBase {
public:
    virtual bool isOpen() = 0;
    // Reads the file's tag unless already open.
    virtual void open() = 0;
    // Drops the file without writing: unsaved changes are lost.
    virtual void close() = 0;
    virtual tessel::P<tessel::IURI> getURI() = 0;
    virtual void save() = 0;
    virtual void setTitle(const tessel::String& value) = 0;
    virtual tessel::String getTitle() = 0;
    virtual void setArtist(const tessel::String& value) = 0;
    virtual tessel::String getArtist() = 0;
    virtual void setAlbum(const tessel::String& value) = 0;
    virtual tessel::String getAlbum() = 0;
    virtual void setAlbumArtist(const tessel::String& value) = 0;
    virtual tessel::String getAlbumArtist() = 0;
    // A number, or number "/" count where the format keeps one.
    virtual void setTrackNumber(const tessel::String& value) = 0;
    virtual tessel::String getTrackNumber() = 0;
    virtual void setYear(const tessel::String& value) = 0;
    virtual tessel::String getYear() = 0;
    virtual void setGenre(const tessel::String& value) = 0;
    virtual tessel::String getGenre() = 0;
    virtual void setComment(const tessel::String& value) = 0;
    virtual tessel::String getComment() = 0;
    // The FIELD_* bits this kind of tag keeps; a constant of the class.
    virtual uint32_t getSupportedFields() = 0;
};

} // namespace filetag
