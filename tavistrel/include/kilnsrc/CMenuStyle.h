#pragma once

#include "kilnsrc/kilnText.h"

#include <cstdint>
#include <memory>
#include <optional>

class TiXmlElement;

namespace kiln {

// A rectangle of edges, as margins are given: left, top, right, bottom.
struct SRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const SRect&) const = default;
};

struct SSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SSize&) const = default;
};

// One font entry of a menu style; the colour keeps its alpha byte (red in the low byte).
struct SMenuFont {
    CString name;
    CString fallbackName;
    int32_t height = 0;
    bool bold = false;
    uint32_t colour = 0;
    bool operator==(const SMenuFont&) const = default;
};

// The style record of the start-menu lists. Margin kinds: 1 main background, 2 sub
// background (both always set), 3 between items, 4 menu item, 5 image-to-text space,
// 6 sub-menu image (unset until stored). Text kinds 0-3 (title, text, category,
// notification), states 0-3 (normal, hover, locked, clicked). Size entries are numbered
// 1 to 10.
class CMenuStyle {
public:
    static constexpr int kTextKinds = 4;
    static constexpr int kStates = 4;
    static constexpr int kSizeEntries = 10;

    CMenuStyle();
    CMenuStyle(const CMenuStyle& other);
    CMenuStyle& operator=(const CMenuStyle& other);
    CMenuStyle(CMenuStyle&&) noexcept;
    CMenuStyle& operator=(CMenuStyle&&) noexcept;
    ~CMenuStyle();

    // Kinds outside 1-6 are ignored.
    void SetMargins(int kind, const SRect& margins);
    // Kinds 3-6 while unset, and kinds outside 1-6, give the default.
    SRect GetMargins(int kind, const SRect& defaultMargins) const;

    // Kinds and states outside their ranges are ignored (set) or give a default entry (get).
    void SetFont(int textKind, int state, const CString& name, const CString& fallbackName, int32_t height, bool bold,
                 uint32_t colour);
    SMenuFont GetFont(int textKind, int state) const;

    // Entries outside 1-10 are ignored (set) or 32 x 32 (get).
    void SetSize(int entry, int32_t width, int32_t height);
    SSize GetSize(int entry) const;

    // Keeps its own copy of the element; null clears it.
    void KeepElement(const TiXmlElement* element);
    const TiXmlElement* GetElement() const { return m_element.get(); }

private:
    SRect m_mainMargins;
    SRect m_subMargins;
    std::optional<SRect> m_optionalMargins[4];
    SMenuFont m_fonts[kTextKinds][kStates];
    SSize m_sizes[kSizeEntries];
    std::unique_ptr<TiXmlElement> m_element;
};

} // namespace kiln
