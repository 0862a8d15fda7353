#include "tessel/win32/udevNames.h"

#include <libudev.h>

#include <cstring>

namespace tessel::win32 {

namespace {

std::string lookupModalias(udev* context, const char* modalias) {
    if (!modalias || !*modalias)
        return {};
    std::string model;
    if (udev_hwdb* hwdb = udev_hwdb_new(context)) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_hwdb_get_properties_list_entry(hwdb, modalias, 0)) {
            if (std::strcmp(udev_list_entry_get_name(entry), "ID_MODEL_FROM_DATABASE") == 0)
                model = udev_list_entry_get_value(entry);
        }
        udev_hwdb_unref(hwdb);
    }
    return model;
}

} // namespace

std::string modelNameOfDevice(const std::string& sysPath) {
    udev* context = udev_new();
    if (!context)
        return {};
    std::string model;
    if (udev_device* device = udev_device_new_from_syspath(context, sysPath.c_str())) {
        if (const char* value = udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE"))
            model = value;
        if (model.empty())
            model = lookupModalias(context, udev_device_get_sysattr_value(device, "modalias"));
        // A network interface or a DRM card has its hardware as parent; the parent
        // belongs to the device and needs no unref of its own.
        if (udev_device* parent = udev_device_get_parent(device); model.empty() && parent)
            model = lookupModalias(context, udev_device_get_sysattr_value(parent, "modalias"));
        udev_device_unref(device);
    }
    udev_unref(context);
    return model;
}

} // namespace tessel::win32
