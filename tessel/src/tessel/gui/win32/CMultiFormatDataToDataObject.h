#pragma once

#include "tessel/IMultiFormatData.h"
#include "tessel/gui/win32/transferFormats.h"

#include <wx/dataobj.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessel::win32 {

// Multi-format data offered to other windows and programs. The offer is fixed when made;
// each format is rendered from the source when asked for. wxWidgets owns the object once
// it is handed to the clipboard or a drag; the object holds the source.
class CMultiFormatDataToDataObject : public wxDataObject {
public:
    // CCastError as collectOffer raises it.
    explicit CMultiFormatDataToDataObject(const P<IMultiFormatData>& source);
    ~CMultiFormatDataToDataObject() override;
    CMultiFormatDataToDataObject(const CMultiFormatDataToDataObject&) = delete;
    CMultiFormatDataToDataObject& operator=(const CMultiFormatDataToDataObject&) = delete;

    const std::vector<SOfferedFormat>& getOffer() const { return m_offer; }

    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

    // The bytes of a format name as offered now; none when it is not offered or the
    // source no longer has the data.
    std::optional<std::vector<uint8_t>> render(const std::string& name) const;

private:
    P<IMultiFormatData> m_source;
    std::vector<SOfferedFormat> m_offer;
    // The token of each object format, "" for the others.
    std::vector<std::string> m_tokens;
    // What the last size query rendered: the caller's buffer has that size, whatever the
    // source holds by the time the bytes are asked for.
    mutable std::optional<std::pair<std::string, std::vector<uint8_t>>> m_sized;
};

} // namespace tessel::win32
