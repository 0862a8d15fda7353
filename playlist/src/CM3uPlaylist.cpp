#include "playlist/CM3uPlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/CTextFileReader.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

CM3uPlaylist::CM3uPlaylist(const tessel::IURI& uri) : CPlaylistBase(0) {
    load(uri);
}

void CM3uPlaylist::load(const tessel::IURI& uri) {
    P<tessel::IURI> source = uri.clone();
    const int32_t encoding = source->isExtension(u".m3u8") ? tessel::eTextUTF8 : tessel::eTextCodePage;
    P<tessel::CTextFileReader> reader = tessel::make<tessel::CTextFileReader>(*source, encoding);

    const bool extended = reader->hasMoreLines() && reader->readLine() == String(u"#EXTM3U");
    if (!extended)
        reader->reset();

    P<tessel::IURI> folder = source->getParent();
    double pendingDuration = -1;
    String pendingTitle;
    // An information line whose entry line never came: its title is taken for the entry.
    auto flushPending = [&] {
        if (pendingTitle->isNull())
            return;
        if (P<tessel::IURI> location = resolveEntryLocation(pendingTitle, folder))
            appendItem(CPlaylistItem::create(location, String(), pendingDuration));
        pendingTitle = String();
    };
    while (reader->hasMoreLines()) {
        const String line = reader->readLine();
        if (line->isEmpty())
            continue;
        if (extended && line->startsWith(u"#EXTINF:")) {
            flushPending();
            const std::u16string text = detail::wideOf(line);
            const size_t comma = text.find(u',');
            const size_t prefix = 8;
            pendingDuration = detail::parseSeconds(
                detail::stringOf(text.substr(prefix, comma == std::u16string::npos ? std::u16string::npos : comma - prefix)));
            pendingTitle = comma == std::u16string::npos ? String() : detail::stringOf(text.substr(comma + 1));
            continue;
        }
        P<tessel::IURI> location = resolveEntryLocation(line, folder);
        if (location)
            appendItem(CPlaylistItem::create(location, pendingTitle->isNull() ? String(u"") : pendingTitle,
                                             pendingDuration));
        pendingTitle = String();
        pendingDuration = -1;
    }
    flushPending();
}

} // namespace playlist
