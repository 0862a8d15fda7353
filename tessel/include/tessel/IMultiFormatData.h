#pragma once

#include "tessel/IBase.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"

namespace tessel {

// Data handed over by drag and drop or the clipboard: one content type and, under it,
// named formats, each holding one counted object. Content type "uri" holds format
// "string" (one URI); "multipleURIs" holds "stringEnum" (an enumeration of URI strings)
// and, for a list of one, "string".
class IMultiFormatData : public virtual IBase {
public:
    // Empty while it holds no format.
    virtual String getContentType() = 0;
    virtual bool hasFormat(const String& format) = 0;
    // The format names, in the order added.
    virtual P<IConstEnum> getFormats() = 0;
    // None when the format is absent.
    virtual P<IBase> getData(const String& format) = 0;
};

} // namespace tessel
