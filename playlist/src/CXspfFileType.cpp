#include "playlist/CXspfFileType.h"

#include "playlist/CXspfPlaylist.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <memory>

namespace playlist {

using tessel::P;
using tessel::String;

CXspfFileType::CXspfFileType() : CPlaylistFileTypeBase(u"XML Shareable Playlist Format") {
    addExtension(u".xspf");
}

P<IPlaylist> CXspfFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CXspfPlaylist>(uri);
}

void CXspfFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    if (!playlist)
        return;
    P<tessel::IArray> items = playlist->getItems();
    const int32_t count = items->getSize();
    if (count == 0)
        return;
    P<tessel::IURI> target = uri.clone();

    auto trackList = std::make_unique<TiXmlElement>("trackList");
    for (const detail::SWritableItem& entry : detail::writableItems(*items, true)) {
        IPlaylistItem* item = entry.item;
        const P<tessel::IURI>& location = entry.location;
        auto* track = new TiXmlElement("track");
        detail::addTextElement(*track, "location", detail::utf8Of(location->toString()));
        const String title = item->getTitle();
        if (!detail::isNullOrEmpty(title))
            detail::addTextElement(*track, "title", detail::utf8Of(title));
        const String artist = item->getArtist();
        if (!detail::isNullOrEmpty(artist))
            detail::addTextElement(*track, "creator", detail::utf8Of(artist));
        const String album = item->getAlbum();
        if (!detail::isNullOrEmpty(album))
            detail::addTextElement(*track, "album", detail::utf8Of(album));
        const double duration = item->getDuration();
        if (duration > 0)
            detail::addTextElement(*track, "duration", std::to_string(detail::roundToInt64(duration * 1000)));
        trackList->LinkEndChild(track);
    }
    if (!trackList->FirstChildElement())
        return;

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("playlist");
    root->SetAttribute("xmlns", "http://xspf.org/ns/0/");
    root->SetAttribute("version", "1");
    const String name = defaultTitle(target);
    if (!name->isEmpty())
        detail::addTextElement(*root, "title", detail::utf8Of(name));
    root->LinkEndChild(trackList.release());
    document.LinkEndChild(root);
    try {
        detail::writeWholeBytes(*target, detail::printed(document));
    } catch (const tessel::CException&) {
    }
}

} // namespace playlist
