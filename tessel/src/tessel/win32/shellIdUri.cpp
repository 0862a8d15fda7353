#include "tessel/win32/shellIdUri.h"

#include "tessel/CMemoryBlock.h"
#include "tessel/CURI.h"
#include "tessel/CURIFormatError.h"
#include "tessel/IString.h"
#include "tessel/byteText.h"
#include "tessel/win32/CItemIDList.h"

namespace tessel::win32 {

P<CItemIDList> parseShellIdUri(const IURI& uri) {
    if (!uri.isScheme(u"shellid"))
        throw CURITypeNotSupportedError(&uri);
    String path = uri.getPath();
    const int32_t length = path->getLength();
    if (length > 1 && path->endsWith(u"/"))
        path = path->slice(0, length - 1);
    if (!path->startsWith(u"/"))
        throw CURIFormatError(&uri);

    static const uint8_t terminator[2] = {0, 0};
    P<CItemIDList> list = make<CItemIDList>(terminator, false);
    if (path->getLength() == 1)
        return list;
    P<CMemoryBlock> bytes = make<CMemoryBlock>();
    IString::Position pos = path->position(1);
    while (true) {
        String segment = path->nextToken(u'/', pos);
        if (segment->isNull())
            break;
        decodeHex(segment, bytes.get(), 0);
        if (bytes->getSize() > 0xFFFF - 2)
            throw CURIFormatError(&uri);
        list->appendItem(static_cast<const uint8_t*>(bytes->getData()), int32_t(bytes->getSize()));
    }
    return list;
}

P<IURI> makeShellIdUri(const CItemIDList& list, bool trailingSlash) {
    String text(u"shellid:");
    const uint8_t* item = list.getFirstItem();
    if (!item)
        text.append(u"/");
    for (; item; item = list.getNextItem(item)) {
        text.append(u"/");
        text.append(encodeHex(item + 2, CItemIDList::itemSize(item) - 2));
    }
    if (trailingSlash && !text->endsWith(u"/"))
        text.append(u"/");
    return make<CURI>(text);
}

} // namespace tessel::win32
