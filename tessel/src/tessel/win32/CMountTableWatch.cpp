#include "tessel/win32/CMountTableWatch.h"

#include "tessel/CException.h"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace tessel::win32 {

struct CMountTableWatch::SState {
    std::recursive_mutex mutex;
    bool active = true;
    ListFunction list;
    ChangeFunction change;
    std::vector<std::string> mounts;
    GMainContext* context = nullptr;
    GSource* source = nullptr;
    int fd = -1;

    // On the watch's thread.
    void compare() {
        std::lock_guard lock(mutex);
        if (!active)
            return;
        std::vector<std::string> now;
        try {
            now = list();
        } catch (const CException&) {
            return;
        }
        std::vector<std::pair<std::string, bool>> changes;
        for (const std::string& mount : now)
            if (std::find(mounts.begin(), mounts.end(), mount) == mounts.end())
                changes.emplace_back(mount, true);
        for (const std::string& mount : mounts)
            if (std::find(now.begin(), now.end(), mount) == now.end())
                changes.emplace_back(mount, false);
        mounts = std::move(now);
        for (const auto& [mount, added] : changes) {
            if (!active)
                return;
            // No exception may unwind through GLib.
            try {
                change(mount, added);
            } catch (...) {
            }
        }
    }

    static gboolean onMarked(gint, GIOCondition, gpointer data) {
        (*static_cast<std::shared_ptr<SState>*>(data))->compare();
        return G_SOURCE_CONTINUE;
    }

    static gboolean onRecheck(gpointer data) {
        (*static_cast<std::shared_ptr<SState>*>(data))->compare();
        return G_SOURCE_REMOVE;
    }

    static void release(gpointer data) {
        delete static_cast<std::shared_ptr<SState>*>(data);
    }
};

CMountTableWatch::CMountTableWatch(const std::string& path, ListFunction list, ChangeFunction change)
    : m_state(std::make_shared<SState>()) {
    m_state->list = std::move(list);
    m_state->change = std::move(change);
    try {
        m_state->mounts = m_state->list();
    } catch (const CException&) {
    }
    m_state->context = g_main_context_ref_thread_default();
    m_state->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_state->fd >= 0) {
        m_state->source = g_unix_fd_source_new(m_state->fd, GIOCondition(G_IO_PRI | G_IO_ERR));
        g_source_set_callback(m_state->source, G_SOURCE_FUNC(&SState::onMarked),
                              new std::shared_ptr<SState>(m_state), &SState::release);
        g_source_set_name(m_state->source, "tessel.win32.CMountTableWatch");
        g_source_attach(m_state->source, m_state->context);
    }
}

CMountTableWatch::~CMountTableWatch() {
    std::lock_guard lock(m_state->mutex);
    m_state->active = false;
    if (m_state->source) {
        g_source_destroy(m_state->source);
        g_source_unref(m_state->source);
    }
    if (m_state->fd >= 0)
        ::close(m_state->fd);
    g_main_context_unref(m_state->context);
}

void CMountTableWatch::recheck() {
    // Always through the context: invoking would run it here when this thread could
    // take the context.
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, &SState::onRecheck, new std::shared_ptr<SState>(m_state), &SState::release);
    g_source_set_name(source, "tessel.win32.CMountTableWatch.recheck");
    g_source_attach(source, m_state->context);
    g_source_unref(source);
}

} // namespace tessel::win32
