// A library whose create function leaves the slot empty.
#include "kmx2/common/IKMXPlugin.h"
#include "kmx2/common/pluginExport.h"

using namespace kmx2::common;

KMX2_PLUGIN_EXPORT tessel::P<IKMXPlugin>* kmx2_pluginCreate(tessel::P<IKMXPlugin>* slot, IKMXContext*) {
    return slot;
}
