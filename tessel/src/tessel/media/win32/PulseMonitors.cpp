#include "PulseMonitors.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace tessel::media::win32 {

namespace {

std::mutex listerLock;
std::function<std::vector<PulseMonitor>()> currentLister;

struct Query {
    std::vector<PulseMonitor> monitors;
    std::string defaultSink;
    int pending = 0;
    bool failed = false;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userData) {
    auto* query = static_cast<Query*>(userData);
    if (info && info->default_sink_name)
        query->defaultSink = info->default_sink_name;
    --query->pending;
}

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userData) {
    auto* query = static_cast<Query*>(userData);
    if (eol) {
        --query->pending;
        return;
    }
    if (!info || !info->monitor_source_name)
        return;
    PulseMonitor monitor;
    monitor.sourceName = info->monitor_source_name;
    monitor.sinkDescription = info->description ? info->description : info->name;
    monitor.isDefault = info->name && query->defaultSink == info->name;
    monitor.channels = info->sample_spec.channels;
    query->monitors.push_back(monitor);
}

// Asks the server with a mainloop of our own, bounded in time: a stuck server must not
// hang the listing of the devices.
std::vector<PulseMonitor> askServer() {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "velmora");
    Query query;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        enum { CONNECTING, SERVER_INFO, SINKS, DONE } step = CONNECTING;
        while (step != DONE && std::chrono::steady_clock::now() < deadline) {
            if (pa_mainloop_iterate(loop, 0, nullptr) < 0)
                break;
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (step == CONNECTING && state == PA_CONTEXT_READY) {
                query.pending = 1;
                pa_operation* op = pa_context_get_server_info(context, &onServerInfo, &query);
                if (op)
                    pa_operation_unref(op);
                step = SERVER_INFO;
            } else if (step == SERVER_INFO && query.pending == 0) {
                query.pending = 1;
                pa_operation* op = pa_context_get_sink_info_list(context, &onSinkInfo, &query);
                if (op)
                    pa_operation_unref(op);
                step = SINKS;
            } else if (step == SINKS && query.pending == 0) {
                step = DONE;
            } else {
                pa_mainloop_iterate(loop, 0, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (step != DONE)
            query.monitors.clear();
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return query.monitors;
}

} // namespace

std::vector<PulseMonitor> listPulseMonitors() {
    std::function<std::vector<PulseMonitor>()> lister;
    {
        std::lock_guard<std::mutex> lock(listerLock);
        lister = currentLister;
    }
    return lister ? lister() : askServer();
}

void setPulseMonitorLister(std::function<std::vector<PulseMonitor>()> lister) {
    std::lock_guard<std::mutex> lock(listerLock);
    currentLister = std::move(lister);
}

} // namespace tessel::media::win32
