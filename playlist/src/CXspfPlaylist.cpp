#include "playlist/CXspfPlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

// The text of the first child of that name: the null string without the child, a
// failure for a child without text.
String childText(const TiXmlElement* track, const char* name, bool required) {
    const TiXmlElement* child = track->FirstChildElement(name);
    if (!child) {
        if (required)
            throw tessel::CException(u"Error loading playlist");
        return String();
    }
    String text = detail::textOf(child);
    if (text->isNull())
        throw tessel::CException(u"Error loading playlist");
    return text;
}

} // namespace

CXspfPlaylist::CXspfPlaylist(const tessel::IURI& uri) : CPlaylistXmlBase(3) {
    load(uri);
}

void CXspfPlaylist::parseDocument(const TiXmlElement* root, const tessel::IURI& uri) {
    P<tessel::IURI> folder = detail::folderOf(uri);
    const TiXmlElement* trackList = root ? root->FirstChildElement("trackList") : nullptr;
    if (!trackList)
        throw tessel::CException(u"No Tracklist Tag found");
    for (const TiXmlElement* track = trackList->FirstChildElement("track"); track;
         track = track->NextSiblingElement()) {
        const String location = childText(track, "location", true);
        const String title = childText(track, "title", false);
        const String creator = childText(track, "creator", false);
        const String album = childText(track, "album", false);
        const String durationText = childText(track, "duration", false);
        const double duration = durationText->isNull() ? -1 : detail::secondsFromMilliseconds(durationText);
        P<tessel::IURI> uriOfTrack = tessel::make<tessel::CURI>(location);
        if (uriOfTrack->isRelative() && folder)
            uriOfTrack->resolve(*folder);
        P<IPlaylistItem> item = CPlaylistItem::create(uriOfTrack, title, duration);
        item->setAlbum(album);
        item->setArtist(creator);
        appendItem(item);
    }
}

} // namespace playlist
