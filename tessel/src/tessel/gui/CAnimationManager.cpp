#include "tessel/gui/CAnimationManager.h"

#include "tessel/CArray.h"

namespace tessel::gui {

CAnimationManager::CAnimationManager() : m_loaders(make<CArray>(10)) {}

void CAnimationManager::addLoader(IAnimationLoader* loader) {
    m_loaders->add(loader);
}

} // namespace tessel::gui
