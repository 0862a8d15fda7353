#pragma once

#include "tessel/CObject.h"
#include "tessel/IIconFactory.h"
#include "tessel/String.h"

namespace tessel::win32 {

// The icon factory. Linux has no module resources: the standard shell icons stand for
// icons of the desktop's icon theme, and other modules give no icon.
class CIconFactory : public CObject, public virtual IIconFactory {
public:
    CIconFactory();

    P<IIcon> loadIcon(const IURI& uri, int32_t width, int32_t height) override;
    P<IIcon> tryLoadIcon(const IURI& uri, int32_t width, int32_t height) override;
    P<IURI> getStandardIconURI(int32_t kind) override;
    P<IURI> createEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) override;

private:
    P<IIcon> loadResourceIcon(const IURI& uri, int32_t width, int32_t height);
    P<IIcon> loadEmbeddedIcon(const IURI& uri);

    // The standard icons of the newer shell; Linux counts as the newer one.
    bool m_newShellIcons;
};

// The URI of the icon the desktop shows for the file or folder at the URI: the entry of
// its content type's theme icon in the system image list. None for anything else or on
// any error; `large` changes nothing, the list holds one size.
P<IURI> makeShellIconURI(const IURI& uri, bool large);

// The 16 × 16 icon of the local file system, as an "embeddedresourceicon" URI.
P<IURI> makeFileSystemIconURI();

} // namespace tessel::win32
