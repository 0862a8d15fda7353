#include "subtitle/CSubtitlePicture.h"

namespace subtitle {

CSubtitlePicture::CSubtitlePicture(tessel::gui::IRGBAImage* image) : m_image(image) {}

int32_t CSubtitlePicture::getWidth() {
    return m_image->getSize().width;
}

int32_t CSubtitlePicture::getHeight() {
    return m_image->getSize().height;
}

uint8_t* CSubtitlePicture::getPixels() {
    return m_image->getFirstRow();
}

int64_t CSubtitlePicture::getLineDistance() {
    return m_image->getStride();
}

} // namespace subtitle
