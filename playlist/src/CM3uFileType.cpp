#include "playlist/CM3uFileType.h"

#include "playlist/CM3uPlaylist.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;
using tessel::String;

CM3uFileType::CM3uFileType() : CPlaylistFileTypeBase(u"M3U") {
    addExtension(u".m3u");
    addExtension(u".m3u8");
}

P<IPlaylist> CM3uFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CM3uPlaylist>(uri);
}

void CM3uFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    P<tessel::IURI> target = uri.clone();
    if (!playlist)
        return;
    P<tessel::IArray> items = playlist->getItems();
    if (items->getSize() == 0)
        return;
    std::u16string text = u"#EXTM3U\r\n";
    for (const detail::SWritableItem& entry : detail::writableItems(*items, false)) {
        IPlaylistItem* item = entry.item;
        const P<tessel::IURI>& location = entry.location;
        const String path = uriToPathText(location);
        // A path holding a line break would turn into entries of its own.
        if (detail::isNullOrEmpty(path) || detail::hasLineBreak(path))
            continue;
        String title = item->getTitle();
        if (detail::isNullOrEmpty(title))
            title = defaultTitle(location);
        const double duration = item->getDuration();
        const int64_t seconds = duration > 0 ? detail::roundToInt64(duration) : -1;
        text += u"#EXTINF:" + detail::decimal(seconds) + u"," + detail::wideOf(detail::oneLine(title)) + u"\r\n";
        text += detail::wideOf(path) + u"\r\n";
    }
    const bool utf8 = target->isExtension(u".m3u8");
    detail::writeWholeText(*target, detail::stringOf(text),
                           utf8 ? detail::ETextForm::UTF8 : detail::ETextForm::CodePage);
}

} // namespace playlist
