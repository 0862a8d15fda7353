#pragma once

#include "tessel/CConstArray.h"
#include "tessel/CObject.h"
#include "tessel/IMultiFormatData.h"
#include "tessel/gui/win32/transferFormats.h"

#include <map>
#include <string>
#include <vector>

namespace tessel::win32 {

// Multi-format data read once from what another window or program offered.
class CDataObjectToMultiFormatData : public CObject, public virtual IMultiFormatData {
public:
    CDataObjectToMultiFormatData();
    // Reads the formats in the order given: a URI list gives "multipleURIs" with
    // "stringEnum" (its file URIs) and, for one file, "string"; a link gives "uri" with
    // "string"; an object format of this process gives its object. Others, unknown
    // tokens and malformed data are skipped. The first content type and the first data
    // of each format win.
    explicit CDataObjectToMultiFormatData(const std::vector<SReceivedFormat>& received);

    String getContentType() override { return m_contentType; }
    bool hasFormat(const String& format) override;
    P<IConstEnum> getFormats() override;
    P<IBase> getData(const String& format) override;

    // Nothing when another content type is set already or the format is there.
    void addData(const String& contentType, const String& format, IBase* data);

private:
    void read(const SReceivedFormat& received);

    String m_contentType;
    std::map<std::u16string, P<IBase>> m_table;
    P<CConstArray> m_formatNames;
};

// What the desktop's clipboard offers as file list and link, read through wxWidgets;
// empty without a GUI application.
P<IMultiFormatData> readClipboard();

} // namespace tessel::win32
