#include "playlist/CPlsPlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"

#include "tessel/CTextFileReader.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

// The text after the line's first "=", or the whole line without one.
String valueOf(const std::u16string& line) {
    const size_t equals = line.find(u'=');
    return detail::stringOf(equals == std::u16string::npos ? line : line.substr(equals + 1));
}

} // namespace

CPlsPlaylist::CPlsPlaylist(const tessel::IURI& uri) : CPlaylistBase(0) {
    load(uri);
}

void CPlsPlaylist::load(const tessel::IURI& uri) {
    P<tessel::IURI> source = uri.clone();
    P<tessel::CTextFileReader> reader = tessel::make<tessel::CTextFileReader>(*source, tessel::eTextUTF8);
    P<tessel::IURI> folder = source->getParent();

    std::u16string line;
    bool haveLine = false;
    auto next = [&] {
        haveLine = reader->hasMoreLines();
        line = haveLine ? detail::wideOf(reader->readLine()) : std::u16string();
        return haveLine;
    };
    next();
    while (haveLine) {
        if (!detail::startsWith(line, u"File")) {
            next();
            continue;
        }
        P<tessel::IURI> location = resolveEntryLocation(valueOf(line), folder);
        String title(u"");
        double duration = -1;
        if (next() && detail::startsWith(line, u"Title")) {
            title = valueOf(line);
            next();
        }
        if (haveLine && detail::startsWith(line, u"Length")) {
            duration = detail::parseSeconds(valueOf(line));
            next();
        }
        // An entry whose text names nothing is dropped.
        if (location)
            appendItem(CPlaylistItem::create(location, title, duration));
    }
}

} // namespace playlist
