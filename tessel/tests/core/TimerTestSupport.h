#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// Runs each test with a main context of its own as the thread's default, so that no
// other source of the process ticks in between.
class OwnContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
    }
    void TearDown() override {
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    // Dispatches what is ready now, without waiting.
    void dispatchReady() {
        for (int i = 0; i < 100 && g_main_context_iteration(m_context, FALSE); ++i) {
        }
    }
    // Runs the loop for the given time.
    void runFor(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            g_main_context_iteration(m_context, FALSE);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs the loop until the condition holds or the time is up; whether it held.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            g_main_context_iteration(m_context, FALSE);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    GMainContext* m_context = nullptr;
};
