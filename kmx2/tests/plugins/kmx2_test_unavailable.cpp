// A library that says it cannot work on this machine; creating it would fail too.
#include "kmx2/common/IKMXPlugin.h"
#include "kmx2/common/pluginExport.h"

using namespace kmx2::common;

KMX2_PLUGIN_EXPORT tessel::P<IKMXPlugin>* kmx2_pluginCreate(tessel::P<IKMXPlugin>* slot, IKMXContext*) {
    return slot;
}

KMX2_PLUGIN_EXPORT bool kmx2_pluginIsAvailable(ILogManager*) {
    return false;
}
