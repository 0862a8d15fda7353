#include "playlist/CCueFileType.h"

#include "playlist/CCuePlaylist.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "playlist/cuesheet/CCueSheetFile.h"
#include "playlist/cuesheet/CCueSheetTrack.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;
using tessel::String;

CCueFileType::CCueFileType() : CPlaylistFileTypeBase(u"CUE sheet") {
    addExtension(u".cue");
}

P<IPlaylist> CCueFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CCuePlaylist>(uri);
}

void CCueFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    P<tessel::IURI> target = uri.clone();
    if (!playlist || target->isEmpty())
        return;
    P<tessel::IArray> items = playlist->getItems();
    const int32_t count = items->getSize();
    if (count == 0)
        return;
    P<cuesheet::CCueSheet> sheet = tessel::make<cuesheet::CCueSheet>();
    sheet->setTitle(playlist->getTitle());
    sheet->setPerformer(playlist->getPerformer());

    P<cuesheet::ICueSheetFile> section;
    String previousPath;
    for (int32_t i = 0; i < count; ++i) {
        auto* item = tessel::checkedCast<IPlaylistItem>(items->get(i));
        if (!item)
            continue;
        P<tessel::IURI> location = item->getLocation();
        if (!detail::isWritableLocation(location, false))
            continue;
        const String path = uriToPathText(location);
        if (detail::isNullOrEmpty(path))
            continue;
        P<cuesheet::ICueSheetTrack> track = cuesheet::createCueSheetTrack();
        String title = item->getTitle();
        track->setTitle(detail::isNullOrEmpty(title) ? defaultTitle(location) : title);
        track->setIndexSeconds(1, item->getStart() > 0 ? item->getStart() : 0);
        track->setAlbum(item->getAlbum());
        track->setPerformer(item->getArtist());
        if (!section || !(path == previousPath)) {
            section = cuesheet::createCueSheetFileFromPath(path);
            sheet->addFile(section);
        }
        section->addTrack(track);
        previousPath = path;
    }
    sheet->save(target, false);
}

} // namespace playlist
