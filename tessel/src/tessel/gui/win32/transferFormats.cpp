#include "tessel/gui/win32/transferFormats.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

namespace tessel::win32 {

namespace {

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

String textOf(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

// The string an object is; CCastError for another object, none for none.
String checkedString(IBase* object) {
    IString* text = checkedCast<IString>(object);
    return text ? String(text) : String();
}

bool isFileUri(const String& text) {
    CURI uri(text);
    return uri.hasScheme() && uri.isScheme(u"file");
}

// Object format names are ASCII: escapes for the separators and for every other byte.
std::string escapeName(const String& name) {
    return utf8Of(CURI::encodeNonAscii(CURI::escape(name)));
}

String unescapeName(const std::string& name) {
    return CURI::decode(textOf(name), 0);
}

} // namespace

std::string objectFormatName(const String& contentType, const String& format) {
    return std::string(kObjectFormatPrefix) + "contentType=" + escapeName(contentType) + "&format=" + escapeName(format);
}

std::optional<std::pair<String, String>> parseObjectFormatName(const std::string& name) {
    const std::string head = std::string(kObjectFormatPrefix) + "contentType=";
    if (name.compare(0, head.size(), head) != 0)
        return std::nullopt;
    const size_t amp = name.find('&', head.size());
    if (amp == std::string::npos || name.compare(amp + 1, 7, "format=") != 0)
        return std::nullopt;
    const size_t formatStart = amp + 8;
    const size_t formatEnd = name.find('&', formatStart);
    const std::string format = name.substr(formatStart, formatEnd == std::string::npos ? std::string::npos : formatEnd - formatStart);
    return std::make_pair(unescapeName(name.substr(head.size(), amp - head.size())), unescapeName(format));
}

std::vector<SOfferedFormat> collectOffer(IMultiFormatData* source) {
    std::vector<SOfferedFormat> offer;
    const String contentType = source->getContentType();
    P<IConstEnum> formats = source->getFormats();
    while (formats && formats->hasMoreElements()) {
        P<IBase> element = formats->next();
        const String format = checkedString(element.get());
        if (format == String(u"string") && contentType == String(u"uri")) {
            const String text = checkedString(source->getData(format).get());
            if (isFileUri(text))
                offer.push_back({ETransferKind::fileList, kFileListFormat, contentType, format});
            offer.push_back({ETransferKind::link, kLinkFormat, contentType, format});
        } else if (format == String(u"stringEnum") && contentType == String(u"multipleURIs")) {
            P<IBase> data = source->getData(format);
            IConstEnum* uris = checkedCast<IConstEnum>(data.get());
            bool allFiles = true;
            int32_t count = 0;
            if (uris) {
                uris->reset();
                while (uris->hasMoreElements()) {
                    P<IBase> uri = uris->next();
                    const String text = checkedString(uri.get());
                    ++count;
                    if (allFiles && !isFileUri(text))
                        allFiles = false;
                }
                uris->reset();
            }
            if (allFiles)
                offer.push_back({ETransferKind::fileList, kFileListFormat, contentType, format});
            if (count == 1)
                offer.push_back({ETransferKind::link, kLinkFormat, contentType, format});
        }
        offer.push_back({ETransferKind::object, objectFormatName(contentType, format), contentType, format});
    }
    return offer;
}

namespace {

// The URIs of the offered format's data; none when they are not (or no longer) there.
std::optional<std::vector<String>> urisOf(IMultiFormatData* source, const SOfferedFormat& offered) {
    P<IBase> data = source->getData(offered.format);
    std::vector<String> uris;
    if (offered.contentType == String(u"uri") && offered.format == String(u"string")) {
        IString* text = queryCast<IString>(data.get());
        uris.push_back(text ? String(text) : String(u""));
        return uris;
    }
    if (offered.contentType == String(u"multipleURIs") && offered.format == String(u"stringEnum")) {
        IConstEnum* list = queryCast<IConstEnum>(data.get());
        if (!list)
            return std::nullopt;
        list->reset();
        while (list->hasMoreElements()) {
            P<IBase> element = list->next();
            IString* text = queryCast<IString>(element.get());
            if (!text)
                return std::nullopt;
            uris.push_back(String(text));
        }
        list->reset();
        return uris;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<uint8_t>> renderFileList(IMultiFormatData* source, const SOfferedFormat& offered) {
    std::optional<std::vector<String>> uris = urisOf(source, offered);
    if (!uris)
        return std::nullopt;
    std::string text;
    for (const String& uri : *uris) {
        if (!isFileUri(uri))
            return std::nullopt;
        text += utf8Of(CURI(uri).toASCIIString()) + "\r\n";
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::optional<std::vector<uint8_t>> renderLink(IMultiFormatData* source, const SOfferedFormat& offered) {
    std::optional<std::vector<String>> uris = urisOf(source, offered);
    if (!uris || uris->size() != 1)
        return std::nullopt;
    String utf16 = toUTF16(uris->front());
    const uint8_t* data = utf16->getData();
    std::vector<uint8_t> bytes(data, data + utf16->getByteLength());
    return bytes;
}

std::vector<std::string> parseUriList(const std::string& text) {
    std::vector<std::string> uris;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && line.front() != '#')
            uris.push_back(line);
        start = end + 1;
    }
    return uris;
}

String parseLink(const std::vector<uint8_t>& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0 || c == u'\n' || c == u'\r')
            break;
        text += c;
    }
    return fromUTF16(text.data(), int32_t(text.size() * 2));
}

} // namespace tessel::win32
