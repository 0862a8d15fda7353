#include "playlist/CPlsFileType.h"

#include "playlist/CPlsPlaylist.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/IString.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;
using tessel::String;

CPlsFileType::CPlsFileType() : CPlaylistFileTypeBase(u"PLS") {
    addExtension(u".pls");
}

P<IPlaylist> CPlsFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CPlsPlaylist>(uri);
}

void CPlsFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    P<tessel::IURI> target = uri.clone();
    if (!playlist)
        return;
    P<tessel::IArray> items = playlist->getItems();
    const int32_t count = items->getSize();
    std::u16string entries;
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* item = tessel::checkedCast<IPlaylistItem>(items->get(i));
        if (!item)
            continue;
        P<tessel::IURI> location = item->getLocation();
        const String path = uriToPathText(location);
        if (detail::isNullOrEmpty(path) || detail::hasLineBreak(path))
            continue;
        const std::u16string n = detail::decimal(i + 1);
        entries += u"File" + n + u"=" + detail::wideOf(path) + u"\r\n";
        const String title = item->getTitle();
        if (!detail::isNullOrEmpty(title))
            entries += u"Title" + n + u"=" + detail::wideOf(detail::oneLine(title)) + u"\r\n";
        const double duration = item->getDuration();
        entries += u"Length" + n + u"=" + detail::decimal(duration > 0 ? detail::roundToInt64(duration) : -1) + u"\r\n";
        ++written;
    }
    if (written == 0)
        return;
    std::u16string text = u"[playlist]\r\nNumberOfEntries=" + detail::decimal(written) + u"\r\n";
    text += entries + u"Version=2\r\n";
    detail::writeWholeText(*target, detail::stringOf(text), detail::ETextForm::UTF8);
}

} // namespace playlist
