#include "playlist/CCuePlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "textSupport.h"

#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

// The value every item has, or the empty text.
String sharedValue(tessel::IArray& items, String (IPlaylistItem::*get)()) {
    const int32_t count = items.getSize();
    if (count == 0)
        return String(u"");
    const String first = (tessel::checkedCast<IPlaylistItem>(items.get(0))->*get)();
    for (int32_t i = 1; i < count; ++i) {
        if (!((tessel::checkedCast<IPlaylistItem>(items.get(i))->*get)() == first))
            return String(u"");
    }
    return first;
}

} // namespace

CCuePlaylist::CCuePlaylist(const tessel::IURI& uri) : CPlaylistBase(3) {
    load(uri);
}

void CCuePlaylist::load(const tessel::IURI& uri) {
    P<tessel::IURI> source = uri.clone();
    P<tessel::IURI> folder = source->getParent();
    P<cuesheet::CCueSheet> sheet = tessel::make<cuesheet::CCueSheet>(source.get(), false);
    setTitle(sheet->getTitle());
    setPerformer(sheet->getPerformer());

    for (int32_t f = 0; f < sheet->getFileCount(); ++f) {
        P<cuesheet::ICueSheetFile> file = sheet->getFile(f);
        P<tessel::IURI> location = file->getUri();
        if (location) {
            location = location->clone();
            if (location->isRelative() && folder && !folder->isEmpty() && !folder->isRelative())
                location->resolve(*folder);
        }
        P<IPlaylistItem> previous;
        for (int32_t t = 0; t < file->getTrackCount(); ++t) {
            P<cuesheet::ICueSheetTrack> track = file->getTrack(t);
            const double start = track->getStartSeconds();
            if (previous && start > previous->getStart())
                previous->setDuration(start - previous->getStart());
            const String title = track->getTitle();
            if (detail::isNullOrEmpty(title)) {
                previous = nullptr;
                continue;
            }
            P<IPlaylistItem> item = CPlaylistItem::create(location, title);
            if (start > 0)
                item->setStart(start);
            item->setAlbum(track->getAlbum());
            item->setArtist(track->getPerformer());
            appendItem(item);
            previous = item;
        }
    }
    if (detail::isNullOrEmpty(getTitle()))
        setTitle(sharedValue(*m_items, &IPlaylistItem::getAlbum));
    if (detail::isNullOrEmpty(getPerformer()))
        setPerformer(sharedValue(*m_items, &IPlaylistItem::getArtist));
}

} // namespace playlist
