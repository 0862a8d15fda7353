#pragma once

#include "kilnsrc/kilnText.h"

namespace kiln {

// The skin manager's side that the skin selection and editor dialogs use to create,
// delete, export and import skins. Creation, export and import join with the user skins.
class IUserSkinManager {
public:
    virtual ~IUserSkinManager() = default;
    // False when the skin is unknown, protected or could not be removed.
    virtual bool DeleteSkin(const CString& guid) = 0;
};

} // namespace kiln
