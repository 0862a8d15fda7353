#include "playlist/CITunesFileType.h"

#include "playlist/CITunesPlaylist.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <memory>
#include <string>

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

const char16_t kTextHeader[] =
    u"Name\tArtist\tComposer\tAlbum\tGrouping\tGenre\tSize\tTime\tDisc Number\tDisc Count\tTrack Number\t"
    u"Track Count\tYear\tDate Modified\tDate Added\tBit Rate\tSample Rate\tVolume Adjustment\tKind\tEqualizer\t"
    u"Comments\tPlays\tLast Played\tSkips\tLast Skipped\tMy Rating\tLocation";

void addKey(TiXmlElement& dict, const std::string& key) {
    detail::addTextElement(dict, "key", key);
}

void addInteger(TiXmlElement& dict, const std::string& key, int64_t value) {
    addKey(dict, key);
    detail::addTextElement(dict, "integer", std::to_string(value));
}

void addString(TiXmlElement& dict, const std::string& key, const std::string& value) {
    addKey(dict, key);
    detail::addTextElement(dict, "string", value);
}

// The item's location as iTunes writes it, or the empty text for an item left out.
std::string libraryLocation(IPlaylistItem& item) {
    P<tessel::IURI> location = item.getLocation();
    if (!detail::isWritableLocation(location, true))
        return {};
    std::string text = detail::utf8Of(location->toString());
    static const std::string local = "file:///";
    if (text.compare(0, local.size(), local) == 0)
        text = "file://localhost/" + text.substr(local.size());
    return text;
}

void saveLibrary(IPlaylist& playlist, const tessel::IURI& target) {
    P<tessel::IArray> items = playlist.getItems();
    auto tracks = std::make_unique<TiXmlElement>("dict");
    auto entries = std::make_unique<TiXmlElement>("array");
    const int32_t count = items->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = tessel::checkedCast<IPlaylistItem>(items->get(i));
        const std::string location = item ? libraryLocation(*item) : std::string();
        if (location.empty())
            continue;
        const int32_t number = i + 1;
        auto* track = new TiXmlElement("dict");
        addInteger(*track, "Track ID", number);
        if (!detail::isNullOrEmpty(item->getTitle()))
            addString(*track, "Name", detail::utf8Of(item->getTitle()));
        if (!detail::isNullOrEmpty(item->getArtist()))
            addString(*track, "Artist", detail::utf8Of(item->getArtist()));
        if (!detail::isNullOrEmpty(item->getAlbum()))
            addString(*track, "Album", detail::utf8Of(item->getAlbum()));
        if (item->getDuration() > 0)
            addInteger(*track, "Total Time", detail::roundToInt64(item->getDuration() * 1000));
        addString(*track, "Location", location);
        addKey(*tracks, std::to_string(number));
        tracks->LinkEndChild(track);

        auto* entry = new TiXmlElement("dict");
        addInteger(*entry, "Track ID", number);
        entries->LinkEndChild(entry);
    }
    if (!tracks->FirstChildElement())
        return;

    auto* root = new TiXmlElement("dict");
    addInteger(*root, "Major Version", 1);
    addInteger(*root, "Minor Version", 1);
    addKey(*root, "Tracks");
    root->LinkEndChild(tracks.release());
    addKey(*root, "Playlists");
    auto* playlists = new TiXmlElement("array");
    auto* list = new TiXmlElement("dict");
    addString(*list, "Name", detail::utf8Of(defaultTitle(&target)));
    addKey(*list, "All Items");
    list->LinkEndChild(new TiXmlElement("true"));
    addKey(*list, "Playlist Items");
    list->LinkEndChild(entries.release());
    playlists->LinkEndChild(list);
    root->LinkEndChild(playlists);

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* doctype = new TiXmlUnknown();
    doctype->SetValue("!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    document.LinkEndChild(doctype);
    auto* plist = new TiXmlElement("plist");
    plist->SetAttribute("version", "1.0");
    plist->LinkEndChild(root);
    document.LinkEndChild(plist);
    try {
        detail::writeWholeBytes(target, detail::printed(document));
    } catch (const tessel::CException&) {
    }
}

void saveText(IPlaylist& playlist, const tessel::IURI& target) {
    if (target.isEmpty() || target.isFolder())
        return;
    P<tessel::IArray> items = playlist.getItems();
    std::u16string text = kTextHeader;
    text += u"\r\n";
    const int32_t count = items->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = tessel::checkedCast<IPlaylistItem>(items->get(i));
        if (!item)
            continue;
        P<tessel::IURI> location = item->getLocation();
        if (!detail::isWritableLocation(location, true))
            continue;
        const String path = uriToPathText(location);
        if (detail::isNullOrEmpty(path) || detail::hasLineBreak(path) || detail::wideOf(path).find(u'\t') != std::u16string::npos)
            continue;
        // A tab or line break of a tag would shift the columns or start a line.
        auto field = [](const String& value) { return detail::wideOf(detail::oneLine(value, true)); };
        text += field(item->getTitle()) + u"\t" + field(item->getArtist()) + u"\t\t" + field(item->getAlbum());
        text += u"\t\t\t\t";
        if (item->getDuration() > 0)
            text += detail::decimal(detail::roundToInt64(item->getDuration()));
        text += u"\t\t\t" + detail::decimal(i + 1) + std::u16string(16, u'\t') + detail::wideOf(path) + u"\r\n";
    }
    detail::writeWholeText(target, detail::stringOf(text), detail::ETextForm::UTF8);
}

} // namespace

CITunesFileType::CITunesFileType() : CPlaylistFileTypeBase(u"iTunes") {
    addExtension(u".xml");
    addExtension(u".txt");
}

P<IPlaylist> CITunesFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CITunesPlaylist>(uri);
}

void CITunesFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    P<tessel::IURI> target = uri.clone();
    const bool library = target->isExtension(u".xml");
    if (!library && !target->isExtension(u".txt"))
        throw tessel::CException(u"Format not supported");
    if (!playlist || playlist->getItems()->getSize() == 0)
        return;
    if (library)
        saveLibrary(*playlist, *target);
    else
        saveText(*playlist, *target);
}

} // namespace playlist
