#pragma once

#include "subtitle/ISubtitlePicture.h"

#include "tessel/CObject.h"
#include "tessel/gui/IRGBAImage.h"

namespace subtitle {

class CSubtitlePicture : public tessel::CObject, public virtual ISubtitlePicture {
public:
    explicit CSubtitlePicture(tessel::gui::IRGBAImage* image);

    int32_t getWidth() override;
    int32_t getHeight() override;
    uint8_t* getPixels() override;
    int64_t getLineDistance() override;

private:
    tessel::P<tessel::gui::IRGBAImage> m_image;
};

} // namespace subtitle
