#pragma once

#include "tessel/IBase.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel {

class IIcon;
class IURI;

// Turns icon URIs into icons. Schemes: "winsysicon:<index>" (the system image list),
// "winresicon:<module>,<index>" (standard shell icons), "iconfile:<path>#<index>",
// "embeddedresourceicon:<Base64 of width, height and BGRA rows>", and any URI the icon
// loader reads (icon handles, image files).
class IIconFactory : public virtual IBase {
public:
    // As tryLoadIcon; no icon raises CError "Error loading icon <URI>".
    virtual P<IIcon> loadIcon(const IURI& uri, int32_t width, int32_t height) = 0;
    // None when no icon could be made. A "winsysicon" index that is no number raises
    // CParseError; damaged embedded data raises the stream's or CFileCorruptedError.
    virtual P<IIcon> tryLoadIcon(const IURI& uri, int32_t width, int32_t height) = 0;
    // A new URI of a standard shell icon: 1 document, 2 program, 3 folder, 4 open folder;
    // kinds outside 0 to 12 give "winresicon:shell32,-1".
    virtual P<IURI> getStandardIconURI(int32_t kind) = 0;
    // An "embeddedresourceicon" URI of |stride| / 4 × height pixels (blue, green, red,
    // alpha); row i starts at pixels + i × stride, so a negative stride walks backwards.
    virtual P<IURI> createEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) = 0;
};

P<IIconFactory>& getIconFactory();

inline P<IIconFactory>& getGlobalIconFactory() {
    return getIconFactory();
}

} // namespace tessel
