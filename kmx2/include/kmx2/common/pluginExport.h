#pragma once

// Marks the two entry points of a plug-in library, the only symbols it exports; the
// library is built with hidden visibility otherwise.
#define KMX2_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
