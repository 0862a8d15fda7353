#pragma once

#include "playlist/CPlaylistBase.h"

class TiXmlElement;

namespace playlist {

// Base of the XML formats: load reads and parses the file with TinyXML and hands the
// root element to parseDocument.
class CPlaylistXmlBase : public CPlaylistBase {
public:
    explicit CPlaylistXmlBase(int32_t kind);

    // "Error loading playlist: " and the URI when the file cannot be read or parsed.
    void load(const tessel::IURI& uri) override;

protected:
    // `root` may be null when the document holds no element.
    virtual void parseDocument(const TiXmlElement* root, const tessel::IURI& uri) = 0;
};

} // namespace playlist
