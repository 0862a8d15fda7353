// A library that loads but has no create function.
#include "kmx2/common/pluginExport.h"

KMX2_PLUGIN_EXPORT int kmx2_test_marker() {
    return 1;
}
