#pragma once

#include "ursa/CInterface_Impl.h"
#include "ursa/IString.h"

#include <cstdint>
#include <string>

// Code pages an engine string is made from.
enum ECodePage : uint32_t { eCodePageAnsi = 0, eCodePageUtf8 = 65001 };

// The system's own engine string: the narrow text as given and its UTF-16 form. The count
// is atomic; strings are released from any thread.
class CString_Impl final : public ursa::CThreadSafeInterface_Impl<ursa::IString, 10> {
public:
    // `length` -1: the whole zero-terminated text. Text that is not valid in the code page
    // is read in the ANSI code page.
    CString_Impl(const char* text, uint32_t codePage, int32_t length);

    uint32_t GetLength() override { return static_cast<uint32_t>(m_wide.size()); }
    const char* GetText() override { return m_narrow.c_str(); }
    const char16_t* GetWideText() override { return m_wide.c_str(); }

private:
    std::string m_narrow;
    std::u16string m_wide;
};
