#include "tessel/gui/CImageAnimationLoader.h"

namespace tessel::gui {

CImageAnimationLoader::CImageAnimationLoader(IImageManager* imageManager) : m_imageManager(imageManager) {}

} // namespace tessel::gui
