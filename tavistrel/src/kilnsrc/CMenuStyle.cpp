#include "kilnsrc/CMenuStyle.h"

#include <tinyxml.h>

namespace kiln {

namespace {

constexpr SSize kDefaultSizes[CMenuStyle::kSizeEntries] = {
    {32, 32}, {5, 2}, {600, 600}, {32, 32}, {5, 2}, {24, 24}, {5, 2}, {32, 32}, {32, 32}, {5, 2},
};

} // namespace

CMenuStyle::CMenuStyle() {
    m_mainMargins = {4, 4, 4, 4};
    m_subMargins = {4, 4, 4, 4};
    for (auto& kind : m_fonts) {
        for (SMenuFont& font : kind) {
            font.name = u"Arial";
            font.fallbackName = u"Arial";
            font.height = 16;
        }
    }
    for (int i = 0; i < kSizeEntries; ++i)
        m_sizes[i] = kDefaultSizes[i];
}

CMenuStyle::CMenuStyle(const CMenuStyle& other) : m_mainMargins(other.m_mainMargins), m_subMargins(other.m_subMargins) {
    for (int i = 0; i < 4; ++i)
        m_optionalMargins[i] = other.m_optionalMargins[i];
    for (int k = 0; k < kTextKinds; ++k)
        for (int s = 0; s < kStates; ++s)
            m_fonts[k][s] = other.m_fonts[k][s];
    for (int i = 0; i < kSizeEntries; ++i)
        m_sizes[i] = other.m_sizes[i];
    KeepElement(other.m_element.get());
}

CMenuStyle& CMenuStyle::operator=(const CMenuStyle& other) {
    if (this != &other) {
        CMenuStyle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CMenuStyle::CMenuStyle(CMenuStyle&&) noexcept = default;
CMenuStyle& CMenuStyle::operator=(CMenuStyle&&) noexcept = default;
CMenuStyle::~CMenuStyle() = default;

void CMenuStyle::SetMargins(int kind, const SRect& margins) {
    if (kind == 1)
        m_mainMargins = margins;
    else if (kind == 2)
        m_subMargins = margins;
    else if (kind >= 3 && kind <= 6)
        m_optionalMargins[kind - 3] = margins;
}

SRect CMenuStyle::GetMargins(int kind, const SRect& defaultMargins) const {
    if (kind == 1)
        return m_mainMargins;
    if (kind == 2)
        return m_subMargins;
    if (kind >= 3 && kind <= 6 && m_optionalMargins[kind - 3])
        return *m_optionalMargins[kind - 3];
    return defaultMargins;
}

void CMenuStyle::SetFont(int textKind, int state, const CString& name, const CString& fallbackName, int32_t height,
                         bool bold, uint32_t colour) {
    if (textKind < 0 || textKind >= kTextKinds || state < 0 || state >= kStates)
        return;
    m_fonts[textKind][state] = SMenuFont{name, fallbackName, height, bold, colour};
}

SMenuFont CMenuStyle::GetFont(int textKind, int state) const {
    if (textKind < 0 || textKind >= kTextKinds || state < 0 || state >= kStates)
        return SMenuFont{u"Arial", u"Arial", 16, false, 0};
    return m_fonts[textKind][state];
}

void CMenuStyle::SetSize(int entry, int32_t width, int32_t height) {
    if (entry < 1 || entry > kSizeEntries)
        return;
    m_sizes[entry - 1] = {width, height};
}

SSize CMenuStyle::GetSize(int entry) const {
    if (entry < 1 || entry > kSizeEntries)
        return {32, 32};
    return m_sizes[entry - 1];
}

void CMenuStyle::KeepElement(const TiXmlElement* element) {
    m_element.reset(element ? static_cast<TiXmlElement*>(element->Clone()) : nullptr);
}

} // namespace kiln
