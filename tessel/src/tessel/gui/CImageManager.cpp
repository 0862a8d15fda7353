#include "tessel/gui/CImageManager.h"

#include "tessel/CArray.h"

namespace tessel::gui {

CImageManager::CImageManager() : m_savers(make<CArray>(10)) {}

void CImageManager::addSaver(IImageSaver* saver) {
    m_savers->add(saver);
}

} // namespace tessel::gui
