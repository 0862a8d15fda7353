#include "tessel/imaging/CImagingError.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <string>

namespace tessel::imaging {

CImagingError::CImagingError(const String& message, const String& name) : CError(message, name) {}

namespace {

String describe(const String& message, int32_t hresult, int32_t line, const String& file) {
    std::u16string text;
    if (message.get() && !message->isNull()) {
        String utf16 = toUTF16(message);
        text.assign(reinterpret_cast<const char16_t*>(utf16->getData()), size_t(utf16->getByteLength()) / 2);
    }
    auto appendAscii = [&text](const std::string& ascii) { text.append(ascii.begin(), ascii.end()); };
    appendAscii("Line: " + std::to_string(line) + " (");
    if (file.get() && !file->isNull()) {
        String utf16 = toUTF16(file);
        text.append(reinterpret_cast<const char16_t*>(utf16->getData()), size_t(utf16->getByteLength()) / 2);
    }
    appendAscii(")\nHRESULT = ");
    text += CWpdImagingError::getHResultName(hresult);
    appendAscii(" (" + std::to_string(hresult) + ")");
    return fromWChar(text.c_str(), int32_t(text.size()));
}

} // namespace

CWpdImagingError::CWpdImagingError(const String& message, const String& name, int32_t hresult, int32_t line,
                                   const String& file)
    : CImagingError(describe(message, hresult, line, file), name), m_hresult(hresult) {}

const char16_t* CWpdImagingError::getHResultName(int32_t hresult) {
    switch (uint32_t(hresult)) {
    case 0:
        return u"S_OK";
    case 0x80004002u:
        return u"E_NOINTERFACE";
    case 0x80004003u:
        return u"E_POINTER";
    case 0x80040110u:
        return u"CLASS_E_NOAGGREGATION";
    case 0x80040154u:
        return u"REGDB_E_CLASSNOTREG";
    default:
        return u"unknown";
    }
}

} // namespace tessel::imaging
