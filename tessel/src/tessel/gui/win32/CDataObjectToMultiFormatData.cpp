#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"

#include "tessel/CURI.h"
#include "tessel/gui/win32/objectTokens.h"
#include "tessel/stringConv.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace tessel::win32 {

namespace {

std::u16string keyOf(const String& text) {
    String utf16 = toUTF16(text);
    return std::u16string(reinterpret_cast<const char16_t*>(utf16->getData()), size_t(utf16->getByteLength() / 2));
}

} // namespace

CDataObjectToMultiFormatData::CDataObjectToMultiFormatData()
    : m_contentType(u""), m_formatNames(make<CConstArray>()) {}

CDataObjectToMultiFormatData::CDataObjectToMultiFormatData(const std::vector<SReceivedFormat>& received)
    : CDataObjectToMultiFormatData() {
    for (const SReceivedFormat& format : received)
        read(format);
}

bool CDataObjectToMultiFormatData::hasFormat(const String& format) {
    return m_table.count(keyOf(format)) != 0;
}

P<IConstEnum> CDataObjectToMultiFormatData::getFormats() {
    return m_formatNames->getEnum();
}

P<IBase> CDataObjectToMultiFormatData::getData(const String& format) {
    auto found = m_table.find(keyOf(format));
    return found == m_table.end() ? nullptr : found->second;
}

void CDataObjectToMultiFormatData::addData(const String& contentType, const String& format, IBase* data) {
    if (m_contentType->getLength() != 0 && !(m_contentType == contentType))
        return;
    m_contentType = contentType;
    const std::u16string key = keyOf(format);
    if (m_table.count(key))
        return;
    m_table[key] = P<IBase>(data);
    m_formatNames->add(format.get());
}

void CDataObjectToMultiFormatData::read(const SReceivedFormat& received) {
    if (received.name == kFileListFormat) {
        const std::string text(received.bytes.begin(), received.bytes.end());
        P<CConstArray> uris = make<CConstArray>();
        for (const std::string& line : parseUriList(text)) {
            P<CURI> uri = make<CURI>(fromUTF8(line.c_str(), int32_t(line.size())));
            if (uri->hasScheme() && uri->isScheme(u"file"))
                uris->add(uri->toString().get());
        }
        if (uris->getCount() == 0)
            return;
        addData(u"multipleURIs", u"stringEnum", uris->getEnum().get());
        if (uris->getCount() == 1)
            addData(u"multipleURIs", u"string", uris->get(0));
    } else if (received.name == kLinkFormat) {
        const String link = parseLink(received.bytes);
        if (link->getLength() > 0)
            addData(u"uri", u"string", link.get());
    } else if (std::optional<std::pair<String, String>> names = parseObjectFormatName(received.name)) {
        const std::string token(received.bytes.begin(), received.bytes.end());
        if (P<IBase> object = resolveObjectToken(token))
            addData(names->first, names->second, object.get());
    }
}

P<IMultiFormatData> readClipboard() {
    std::vector<SReceivedFormat> received;
    if (wxTheApp && wxTheApp->IsGUI() && wxTheClipboard->Open()) {
        for (const char* name : {kFileListFormat, kLinkFormat}) {
            const wxDataFormat format(name);
            if (!wxTheClipboard->IsSupported(format))
                continue;
            wxCustomDataObject data(format);
            if (!wxTheClipboard->GetData(data))
                continue;
            const auto* bytes = static_cast<const uint8_t*>(data.GetData());
            received.push_back({name, std::vector<uint8_t>(bytes, bytes + data.GetSize())});
        }
        wxTheClipboard->Close();
    }
    return make<CDataObjectToMultiFormatData>(received);
}

} // namespace tessel::win32
