#include "tessel/gui/services.h"

#include <gtest/gtest.h>

namespace {

// Scans convert through the process-wide converter manager, and URIs open through the
// stream manager: every test needs the image services.
class FormatTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tessel::gui::registerServices(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FormatTestEnvironment);

} // namespace
