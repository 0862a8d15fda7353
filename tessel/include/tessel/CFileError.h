#pragma once

// The URI, stream and file errors are declared together.
#include "tessel/CURIError.h"
