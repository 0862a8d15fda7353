#include "tessel/win32/CExecutionState.h"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using tessel::win32::CExecutionState;

namespace {

// A stand-in screen saver on a bus of the test's own; it notes every call it gets.
class FakeScreenSaver {
public:
    FakeScreenSaver() {
        m_thread = std::thread([this] { serve(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_ready && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FakeScreenSaver() {
        if (m_loop)
            g_main_loop_quit(m_loop);
        m_thread.join();
    }
    bool ready() const { return m_ready; }
    std::vector<std::string> calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    static void onCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeScreenSaver*>(data);
        std::string entry = method;
        if (std::string(method) == "UnInhibit") {
            guint32 cookie = 0;
            g_variant_get(parameters, "(u)", &cookie);
            entry += " " + std::to_string(cookie);
        }
        {
            std::lock_guard lock(self->m_mutex);
            self->m_calls.push_back(entry);
        }
        if (std::string(method) == "Inhibit")
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 4711u));
        else
            g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    void serve() {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        GDBusConnection* connection =
            address ? g_dbus_connection_new_for_address_sync(
                          address,
                          GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                               G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                          nullptr, nullptr, &error)
                    : nullptr;
        g_free(address);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.ScreenSaver'>"
            "<method name='Inhibit'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='UnInhibit'><arg type='u' direction='in'/></method>"
            "<method name='SimulateUserActivity'/></interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeScreenSaver::onCall, nullptr, nullptr, {}};
        if (connection) {
            g_dbus_connection_register_object(connection, "/org/freedesktop/ScreenSaver", node->interfaces[0], &vtable,
                                              this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.ScreenSaver", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply) {
                g_variant_unref(reply);
                m_loop = g_main_loop_new(context, FALSE);
                m_ready = true;
                g_main_loop_run(m_loop);
                g_main_loop_unref(m_loop);
            }
            g_object_unref(connection);
        }
        if (error)
            g_error_free(error);
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    GMainLoop* m_loop = nullptr;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

TEST(ExecutionStateTest, TheScreenSaverIsHeldWhileAskedFor) {
    if (access("/usr/bin/dbus-run-session", X_OK) != 0)
        GTEST_SKIP() << "no dbus-run-session";
    std::string runner = "/usr/bin/dbus-run-session";
    std::string separator = "--";
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ExecutionStateTest.DISABLED_OnAPrivateBus";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {runner.data(), separator.data(), self.data(), filter.data(), alsoDisabled.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, runner.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks on the private bus failed";
}

TEST(ExecutionStateTest, DISABLED_OnAPrivateBus) {
    FakeScreenSaver saver;
    ASSERT_TRUE(saver.ready());
    CExecutionState state;
    EXPECT_TRUE(state.set(CExecutionState::Continuous | CExecutionState::Display));
    EXPECT_TRUE(state.holdsDisplay());
    EXPECT_TRUE(state.set(CExecutionState::Continuous | CExecutionState::Display | CExecutionState::System));
    EXPECT_EQ(saver.calls(), std::vector<std::string>{"Inhibit"});
    // Dropping the display from a continuous request lets the screen saver go.
    EXPECT_TRUE(state.set(CExecutionState::Continuous));
    EXPECT_FALSE(state.holdsDisplay());
    EXPECT_FALSE(state.holdsSystem());
    EXPECT_EQ(saver.calls(), (std::vector<std::string>{"Inhibit", "UnInhibit 4711"}));
    // A single request only resets the idle time; 1 alone does nothing.
    EXPECT_TRUE(state.set(CExecutionState::Display));
    EXPECT_TRUE(state.set(1));
    EXPECT_FALSE(state.holdsDisplay());
    EXPECT_EQ(saver.calls(), (std::vector<std::string>{"Inhibit", "UnInhibit 4711", "SimulateUserActivity"}));
    // What is still held goes with the object.
    {
        CExecutionState other;
        EXPECT_TRUE(other.set(CExecutionState::Continuous | CExecutionState::Display));
    }
    EXPECT_EQ(saver.calls().back(), "UnInhibit 4711");
}

} // namespace
