#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IImageManager.h"

namespace tessel::gui {

class CImageManager : public CObject, public virtual IImageManager {
public:
    CImageManager();

    void addSaver(IImageSaver* saver) override;

    // The registered savers, oldest first.
    IArray* getSavers() const { return m_savers; }

private:
    P<IArray> m_savers;
};

} // namespace tessel::gui
