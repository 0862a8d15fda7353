#include "playlist/CPlaylistItem.h"

#include "tessel/IPathes.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

CPlaylistItem::CPlaylistItem(const tessel::IURI* location, const String& title, double duration)
    : m_location(location ? location->clone() : nullptr), m_title(title), m_duration(duration), m_album(u""),
      m_artist(u"") {}

P<IPlaylistItem> CPlaylistItem::create(const tessel::IURI* location, const String& title) {
    return tessel::make<CPlaylistItem>(location, title, -1.0);
}

P<IPlaylistItem> CPlaylistItem::create(const tessel::IURI* location, const String& title, double duration) {
    return tessel::make<CPlaylistItem>(location, title, duration);
}

P<IPlaylistItem> CPlaylistItem::createFromPath(const String& path, const String& title) {
    P<tessel::IURI> location = tessel::getPathes()->toURI(path);
    return tessel::make<CPlaylistItem>(location.get(), title, -1.0);
}

String CPlaylistItem::getTitle() {
    return m_title;
}

void CPlaylistItem::setTitle(const String& title) {
    m_title = title;
}

P<tessel::IURI> CPlaylistItem::getLocation() {
    return m_location;
}

void CPlaylistItem::setLocation(const tessel::IURI* uri) {
    m_location = uri ? uri->clone() : nullptr;
}

double CPlaylistItem::getStart() {
    return m_start;
}

void CPlaylistItem::setStart(double seconds) {
    m_start = seconds;
}

double CPlaylistItem::getDuration() {
    return m_duration;
}

void CPlaylistItem::setDuration(double seconds) {
    m_duration = seconds;
}

String CPlaylistItem::getAlbum() {
    return m_album;
}

void CPlaylistItem::setAlbum(const String& album) {
    m_album = album;
}

String CPlaylistItem::getArtist() {
    return m_artist;
}

void CPlaylistItem::setArtist(const String& artist) {
    m_artist = artist;
}

} // namespace playlist
