// The system service's lists of the machine's processor, displays and adapters.

#include "tessel/win32/CSystem.h"

#include "tessel/CArray.h"
#include "tessel/IDisplayInformation.h"
#include "tessel/IGraphicsAdapter.h"
#include "tessel/INetworkAdapterInformation.h"
#include "tessel/win32/CGraphicsAdapter.h"
#include "tessel/win32/CNetworkAdapterInformation.h"
#include "tessel/win32/CProcessorInformation.h"
#include "tessel/win32/displayDevices.h"
#include "tessel/win32/networkAdapterKinds.h"

#include <atomic>

namespace tessel::win32 {

namespace {

std::atomic<DisplayDeviceReader> s_displayDeviceReader{nullptr};

} // namespace

void setDisplayDeviceReader(DisplayDeviceReader reader) {
    s_displayDeviceReader.store(reader);
}

P<IProcessorInformation> CSystem::getProcessorInformation() {
    return make<CProcessorInformation>();
}

P<IArray> CSystem::getDisplayDevices() {
    P<IArray> displays = newArray(10);
    if (const DisplayDeviceReader reader = s_displayDeviceReader.load())
        for (const P<IDisplayInformation>& display : reader())
            displays->add(display.get());
    return displays;
}

P<IArray> CSystem::getGraphicsAdapters() {
    P<IArray> adapters = newArray(10);
    for (const P<IGraphicsAdapter>& adapter : readGraphicsAdapters())
        adapters->add(adapter.get());
    return adapters;
}

P<IEnum> CSystem::getNetworkAdapters() {
    P<IArray> adapters = newArray(10);
    for (const P<INetworkAdapterInformation>& adapter : selectNetworkAdapters(readNetworkAdapterFacts()))
        adapters->add(adapter.get());
    return adapters->getEnum();
}

} // namespace tessel::win32
