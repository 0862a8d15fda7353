#include "playlist/CITunesPlaylist.h"

#include "playlist/CPlaylistItem.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/numberText.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

bool isKey(const TiXmlElement* element) {
    return strcasecmp(element->Value(), "key") == 0;
}

// The element behind the "key" element whose text is the key, or null.
const TiXmlElement* findDictValue(const TiXmlElement* dict, const char* key) {
    if (!dict)
        return nullptr;
    for (const TiXmlElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* text = isKey(child) ? child->GetText() : nullptr;
        if (text && std::strcmp(text, key) == 0)
            return child->NextSiblingElement();
    }
    return nullptr;
}

// The values of a dict by key text, the first one winning, so that a library of many
// tracks is not searched from its start for every playlist entry.
std::unordered_map<std::string, const TiXmlElement*> indexDict(const TiXmlElement* dict) {
    std::unordered_map<std::string, const TiXmlElement*> index;
    for (const TiXmlElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* text = isKey(child) ? child->GetText() : nullptr;
        if (text)
            index.emplace(text, child->NextSiblingElement());
    }
    return index;
}

// iTunes names local files "file://localhost/...": a share keeps its server as the host,
// any other path gets the empty host.
std::string fromLocalhost(const std::string& location) {
    static const std::string share = "file://localhost//";
    static const std::string local = "file://localhost/";
    if (location.compare(0, share.size(), share) == 0)
        return "file://" + location.substr(share.size());
    if (location.compare(0, local.size(), local) == 0)
        return "file:///" + location.substr(local.size());
    return location;
}

} // namespace

CITunesPlaylist::CITunesPlaylist(const tessel::IURI& uri) : CPlaylistXmlBase(3) {
    load(uri);
}

void CITunesPlaylist::load(const tessel::IURI& uri) {
    if (uri.isExtension(u".xml"))
        CPlaylistXmlBase::load(uri);
    else if (uri.isExtension(u".txt"))
        loadText(uri);
    else
        throw tessel::CException(u"Format not supported");
}

void CITunesPlaylist::parseDocument(const TiXmlElement* root, const tessel::IURI&) {
    const TiXmlElement* rootDict = root ? root->FirstChildElement("dict") : nullptr;
    if (!rootDict)
        throw tessel::CException(u"No Body Tag found");
    const TiXmlElement* tracks = findDictValue(rootDict, "Tracks");
    if (!tracks)
        throw tessel::CException(u"No Tracks found");
    const TiXmlElement* playlists = findDictValue(rootDict, "Playlists");
    if (!playlists)
        throw tessel::CException(u"No Playlists found");
    const TiXmlElement* entries = findDictValue(playlists->FirstChildElement("dict"), "Playlist Items");
    if (!entries)
        return;

    const auto trackIndex = indexDict(tracks);
    for (const TiXmlElement* entry = entries->FirstChildElement("dict"); entry; entry = entry->NextSiblingElement()) {
        const TiXmlElement* idValue = findDictValue(entry, "Track ID");
        const char* id = idValue ? idValue->GetText() : nullptr;
        if (!id || !*id)
            continue;
        const auto found = trackIndex.find(id);
        const TiXmlElement* track = found == trackIndex.end() ? nullptr : found->second;
        if (!track)
            continue;
        const TiXmlElement* locationValue = findDictValue(track, "Location");
        const TiXmlElement* nameValue = findDictValue(track, "Name");
        if (!locationValue || !nameValue)
            continue;
        const char* locationText = locationValue->GetText();
        P<tessel::IURI> location =
            tessel::make<tessel::CURI>(detail::fromUtf8(fromLocalhost(locationText ? locationText : "").c_str()));
        const double duration = detail::secondsFromMilliseconds(detail::textOf(findDictValue(track, "Total Time")));
        String name = detail::textOf(nameValue);
        P<IPlaylistItem> item = CPlaylistItem::create(location, name->isNull() ? String(u"") : name, duration);
        if (const TiXmlElement* album = findDictValue(track, "Album"))
            item->setAlbum(detail::textOf(album)->isNull() ? String(u"") : detail::textOf(album));
        if (const TiXmlElement* artist = findDictValue(track, "Artist"))
            item->setArtist(detail::textOf(artist)->isNull() ? String(u"") : detail::textOf(artist));
        appendItem(item);
    }
}

void CITunesPlaylist::loadText(const tessel::IURI& uri) {
    P<tessel::IURI> source = uri.clone();
    P<tessel::CTextFileReader> reader = tessel::make<tessel::CTextFileReader>(*source, tessel::eTextUTF8);
    P<tessel::IURI> folder = source->getParent();
    // The first line is the header, or a track that is lost as the export format has it.
    if (reader->hasMoreLines())
        reader->readLine();
    while (reader->hasMoreLines()) {
        const std::u16string line = detail::wideOf(reader->readLine());
        if (line.empty())
            continue;
        // Columns as split at each TAB; a TAB at the end opens no further column.
        std::vector<std::u16string> columns;
        size_t at = 0;
        while (at < line.size()) {
            const size_t tab = line.find(u'\t', at);
            columns.push_back(line.substr(at, tab == std::u16string::npos ? std::u16string::npos : tab - at));
            at = tab == std::u16string::npos ? line.size() : tab + 1;
        }
        auto column = [&](size_t n) { return n < columns.size() ? detail::stringOf(columns[n]) : String(); };
        if (columns.size() <= 26)
            continue;
        const std::u16string path = detail::trimmed(columns[26]);
        if (path.empty())
            continue;
        P<tessel::IURI> location = resolveEntryLocation(detail::stringOf(path), folder);
        if (!location)
            continue;
        const double duration = detail::parseSeconds(column(7));
        P<IPlaylistItem> item = CPlaylistItem::create(location, column(0), duration);
        item->setAlbum(column(3));
        item->setArtist(column(1));
        appendItem(item);
    }
}

} // namespace playlist
