// A library that the loader refuses: it needs a symbol that no library provides.
#include "kmx2/common/pluginExport.h"

extern "C" int kmx2_test_symbol_provided_nowhere();

KMX2_PLUGIN_EXPORT int kmx2_pluginIsAvailable() {
    return kmx2_test_symbol_provided_nowhere();
}
