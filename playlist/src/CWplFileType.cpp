#include "playlist/CWplFileType.h"

#include "playlist/CWplPlaylist.h"
#include "playlist/playlistHelpers.h"
#include "textSupport.h"
#include "xmlSupport.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"

#include <memory>
#include <vector>

namespace playlist {

using tessel::P;
using tessel::String;

CWplFileType::CWplFileType() : CPlaylistFileTypeBase(u"WPL") {
    addExtension(u".wpl");
}

P<IPlaylist> CWplFileType::createPlaylist(const tessel::IURI& uri) {
    return tessel::make<CWplPlaylist>(uri);
}

void CWplFileType::save(IPlaylist* playlist, const tessel::IURI& uri) {
    if (!playlist)
        return;
    P<tessel::IArray> items = playlist->getItems();
    const int32_t count = items->getSize();
    if (count == 0)
        return;
    P<tessel::IURI> target = uri.clone();

    auto seq = std::make_unique<TiXmlElement>("seq");
    int32_t written = 0;
    for (const detail::SWritableItem& entry : detail::writableItems(*items, false)) {
        IPlaylistItem* item = entry.item;
        const P<tessel::IURI>& location = entry.location;
        const String path = uriToPathText(location);
        if (detail::isNullOrEmpty(path))
            continue;
        auto* media = new TiXmlElement("media");
        media->SetAttribute("src", detail::utf8Of(path));
        const String title = item->getTitle();
        if (!detail::isNullOrEmpty(title))
            media->SetAttribute("trackTitle", detail::utf8Of(title));
        const double duration = item->getDuration();
        if (duration > 0)
            media->SetAttribute("duration", std::to_string(detail::roundToInt64(duration * 1000)));
        seq->LinkEndChild(media);
        ++written;
    }
    if (written == 0)
        return;

    TiXmlElement smil("smil");
    auto* head = new TiXmlElement("head");
    auto* meta = new TiXmlElement("meta");
    meta->SetAttribute("name", "ItemCount");
    meta->SetAttribute("content", std::to_string(written));
    head->LinkEndChild(meta);
    const String name = defaultTitle(target);
    if (!name->isEmpty())
        detail::addTextElement(*head, "title", detail::utf8Of(name));
    smil.LinkEndChild(head);
    auto* body = new TiXmlElement("body");
    body->LinkEndChild(seq.release());
    smil.LinkEndChild(body);

    const std::string document = "<?wpl version=\"1.0\"?>\n" + detail::printed(smil);
    // As when the file cannot be created: a writer reports nothing.
    try {
        detail::writeWholeBytes(*target, document);
    } catch (const tessel::CException&) {
    }
}

} // namespace playlist
