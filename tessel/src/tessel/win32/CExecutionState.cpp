#include "CExecutionState.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

namespace tessel::win32 {

namespace {

const char* const kScreenSaverName = "org.freedesktop.ScreenSaver";
const char* const kScreenSaverPath = "/org/freedesktop/ScreenSaver";

GDBusConnection* bus(GBusType type) {
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(type, nullptr, &error);
    if (error)
        g_error_free(error);
    return connection;
}

// A call whose failure is only reported; the reply, when one came, is the caller's.
GVariant* call(GDBusConnection* connection, const char* name, const char* path, const char* interface,
               const char* method, GVariant* parameters, const GVariantType* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection, name, path, interface, method, parameters, replyType,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (error)
        g_error_free(error);
    return reply;
}

int takeSleepInhibitor() {
    GDBusConnection* system = bus(G_BUS_TYPE_SYSTEM);
    if (!system)
        return -1;
    GUnixFDList* fds = nullptr;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        system, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
        g_variant_new("(ssss)", "sleep", "velmora", "A task is running", "block"), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &fds, nullptr, &error);
    int fd = -1;
    if (reply) {
        gint32 index = -1;
        g_variant_get(reply, "(h)", &index);
        if (fds)
            fd = g_unix_fd_list_get(fds, index, nullptr);
        g_variant_unref(reply);
    }
    if (fds)
        g_object_unref(fds);
    if (error)
        g_error_free(error);
    g_object_unref(system);
    return fd;
}

} // namespace

CExecutionState::~CExecutionState() {
    releaseSystem();
    releaseDisplay();
}

bool CExecutionState::set(uint32_t flags) {
    std::lock_guard lock(m_mutex);
    GDBusConnection* session = bus(G_BUS_TYPE_SESSION);
    if (!session)
        return false;
    if (!(flags & Continuous)) {
        if (flags & Display) {
            if (GVariant* reply = call(session, kScreenSaverName, kScreenSaverPath, kScreenSaverName,
                                       "SimulateUserActivity", nullptr, nullptr))
                g_variant_unref(reply);
        }
        g_object_unref(session);
        return true;
    }
    if ((flags & System) && m_sleepInhibitor < 0)
        m_sleepInhibitor = takeSleepInhibitor();
    if (!(flags & System))
        releaseSystem();
    if ((flags & Display) && !m_display) {
        GVariant* reply = call(session, kScreenSaverName, kScreenSaverPath, kScreenSaverName, "Inhibit",
                               g_variant_new("(ss)", "velmora", "A task is running"), G_VARIANT_TYPE("(u)"));
        if (reply) {
            g_variant_get(reply, "(u)", &m_screenSaverCookie);
            g_variant_unref(reply);
            m_display = true;
        }
    }
    if (!(flags & Display))
        releaseDisplay();
    g_object_unref(session);
    return true;
}

bool CExecutionState::holdsSystem() {
    std::lock_guard lock(m_mutex);
    return m_sleepInhibitor >= 0;
}

bool CExecutionState::holdsDisplay() {
    std::lock_guard lock(m_mutex);
    return m_display;
}

void CExecutionState::releaseSystem() {
    // Closing the descriptor ends the inhibitor.
    if (m_sleepInhibitor >= 0)
        close(m_sleepInhibitor);
    m_sleepInhibitor = -1;
}

void CExecutionState::releaseDisplay() {
    if (!m_display)
        return;
    m_display = false;
    GDBusConnection* session = bus(G_BUS_TYPE_SESSION);
    if (!session)
        return;
    if (GVariant* reply = call(session, kScreenSaverName, kScreenSaverPath, kScreenSaverName, "UnInhibit",
                               g_variant_new("(u)", m_screenSaverCookie), nullptr))
        g_variant_unref(reply);
    g_object_unref(session);
}

} // namespace tessel::win32
