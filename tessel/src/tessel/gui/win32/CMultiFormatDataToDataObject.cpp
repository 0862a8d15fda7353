#include "tessel/gui/win32/CMultiFormatDataToDataObject.h"

#include "tessel/gui/win32/objectTokens.h"

#include <cstring>

namespace tessel::win32 {

CMultiFormatDataToDataObject::CMultiFormatDataToDataObject(const P<IMultiFormatData>& source)
    : m_source(source), m_offer(collectOffer(source.get())) {
    for (const SOfferedFormat& offered : m_offer)
        m_tokens.push_back(offered.kind == ETransferKind::object ? registerObjectToken(source.get(), offered.format)
                                                                 : std::string());
}

CMultiFormatDataToDataObject::~CMultiFormatDataToDataObject() {
    for (const std::string& token : m_tokens) {
        if (!token.empty())
            unregisterObjectToken(token);
    }
}

wxDataFormat CMultiFormatDataToDataObject::GetPreferredFormat(Direction) const {
    return m_offer.empty() ? wxDataFormat() : wxDataFormat(m_offer.front().name);
}

size_t CMultiFormatDataToDataObject::GetFormatCount(Direction dir) const {
    return dir == Get ? m_offer.size() : 0;
}

void CMultiFormatDataToDataObject::GetAllFormats(wxDataFormat* formats, Direction dir) const {
    if (dir != Get)
        return;
    for (size_t i = 0; i < m_offer.size(); ++i)
        formats[i] = wxDataFormat(m_offer[i].name);
}

std::optional<std::vector<uint8_t>> CMultiFormatDataToDataObject::render(const std::string& name) const {
    // The last offer of a name wins, should a name be offered twice.
    for (size_t i = m_offer.size(); i-- > 0;) {
        const SOfferedFormat& offered = m_offer[i];
        if (offered.name != name)
            continue;
        switch (offered.kind) {
        case ETransferKind::fileList:
            return renderFileList(m_source.get(), offered);
        case ETransferKind::link:
            return renderLink(m_source.get(), offered);
        case ETransferKind::object:
            return std::vector<uint8_t>(m_tokens[i].begin(), m_tokens[i].end());
        }
    }
    return std::nullopt;
}

size_t CMultiFormatDataToDataObject::GetDataSize(const wxDataFormat& format) const {
    // No exception may leave into wxWidgets' C callers.
    try {
        const std::string name = format.GetId().utf8_string();
        m_sized.reset();
        std::optional<std::vector<uint8_t>> bytes = render(name);
        if (!bytes)
            return 0;
        m_sized.emplace(name, std::move(*bytes));
        return m_sized->second.size();
    } catch (...) {
        return 0;
    }
}

bool CMultiFormatDataToDataObject::GetDataHere(const wxDataFormat& format, void* buffer) const {
    try {
        const std::string name = format.GetId().utf8_string();
        std::optional<std::vector<uint8_t>> bytes;
        if (m_sized && m_sized->first == name) {
            bytes = std::move(m_sized->second);
            m_sized.reset();
        } else {
            bytes = render(name);
        }
        if (!bytes)
            return false;
        if (!bytes->empty())
            std::memcpy(buffer, bytes->data(), bytes->size());
        return true;
    } catch (...) {
        return false;
    }
}

bool CMultiFormatDataToDataObject::SetData(const wxDataFormat&, size_t, const void*) {
    return false;
}

} // namespace tessel::win32
