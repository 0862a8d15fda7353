#include "playlist/CWplPlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

CWplPlaylist::CWplPlaylist(const tessel::IURI& uri) : CPlaylistXmlBase(0) {
    load(uri);
}

void CWplPlaylist::parseDocument(const TiXmlElement* root, const tessel::IURI& uri) {
    P<tessel::IURI> folder = detail::folderOf(uri);
    const TiXmlElement* body = root ? root->FirstChildElement("body") : nullptr;
    if (!body)
        throw tessel::CException(u"No Body Tag found");
    const TiXmlElement* seq = body->FirstChildElement("seq");
    if (!seq)
        throw tessel::CException(u"No Seq Element found");
    for (const TiXmlElement* media = seq->FirstChildElement(); media; media = media->NextSiblingElement()) {
        // An element without "src" names no file.
        P<tessel::IURI> location = resolveEntryLocation(detail::attributeOf(media, "src"), folder);
        if (!location)
            continue;
        const String title = detail::attributeOf(media, "trackTitle");
        const double duration = detail::secondsFromMilliseconds(detail::attributeOf(media, "duration"));
        appendItem(CPlaylistItem::create(location, title, duration));
    }
}

} // namespace playlist
