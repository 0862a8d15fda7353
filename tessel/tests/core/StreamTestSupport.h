#pragma once

#include "tessel/CURI.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include "testsupport/Files.h"
#include "testsupport/Run.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"

#include <string>
#include <vector>

namespace streamtest {

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("tessel-streams-") {}
};

using testsupport::exists;
using testsupport::fileURI;
using testsupport::readBytes;
using testsupport::writeBytes;

// Runs a program with its arguments, its output going to a file; the exit status.
inline int runTool(const std::vector<std::string>& arguments, const std::string& outputPath) {
    return testsupport::runToFile(arguments, outputPath);
}

} // namespace streamtest
