#include "tessel/CException.h"
#include "tessel/CGlobalObjFactory.h"
#include "tessel/media/ISystem.h"
#include "tessel/media/services.h"
#include "tessel/media/win32/CSystem.h"
#include "tessel/services.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

TEST(MediaServicesTest, MediaSystemAfterRegistration) {
    TAreaService<media::ISystem>::setCreator(nullptr);
    CGlobalObjFactory::getInstance()->clear();
    EXPECT_THROW(getMediaSystem(), CMethodNotImplementedError);
    media::registerServices();
    P<media::ISystem> system = getMediaSystem();
    EXPECT_NE(dynamic_cast<media::win32::CSystem*>(system.get()), nullptr);
    EXPECT_EQ(getMediaSystem().get(), system.get());
}

} // namespace
