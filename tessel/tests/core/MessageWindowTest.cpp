#include "tessel/win32/CMessageWindow.h"
#include "tessel/win32/CSystem.h"
#include "tessel/win32/CTaskbarList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using namespace tessel;
using tessel::win32::CMessageWindow;

namespace {

class Listener : public CObject, public virtual CMessageWindow::IMessageListener {
public:
    Listener(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        *m_log += m_name + std::to_string(message) + ":" + std::to_string(wParam) + ":" + std::to_string(lParam) + " ";
        thread = std::this_thread::get_id();
        if (removeFrom)
            removeFrom->removeMessageListener(this);
    }
    CMessageWindow* removeFrom = nullptr;
    std::thread::id thread;

private:
    std::string m_name;
    std::string* m_log;
};

class Handler : public CObject, public virtual win32::IWin32SystemMessageHandler {
public:
    explicit Handler(uint32_t takes) : m_takes(takes) {}
    bool handleMessage(win32::SWindowMessage* message) override { return message->message == m_takes; }

private:
    uint32_t m_takes;
};

} // namespace

TEST(MessageWindowTest, TwoWindowsOnOneThreadEachGetTheirOwnMessages) {
    std::string log1, log2;
    P<CMessageWindow> first = make<CMessageWindow>(), second = make<CMessageWindow>();
    P<Listener> a = make<Listener>("a", &log1), b = make<Listener>("b", &log2);
    first->addMessageListener(a.get());
    second->addMessageListener(b.get());
    EXPECT_TRUE(first->postMessage(1000, 1, -1));
    EXPECT_TRUE(second->postMessage(1001, 2, 3));
    first->pumpOneMessage();
    second->pumpOneMessage();
    EXPECT_EQ(log1, "a1000:1:-1 ");
    EXPECT_EQ(log2, "b1001:2:3 ");
}

TEST(MessageWindowTest, ListenerRemovingItselfLeavesTheOthersCalled) {
    std::string log;
    P<CMessageWindow> window = make<CMessageWindow>();
    P<Listener> a = make<Listener>("a", &log), b = make<Listener>("b", &log), c = make<Listener>("c", &log);
    window->addMessageListener(a.get());
    window->addMessageListener(b.get());
    window->addMessageListener(c.get());
    b->removeFrom = window.get();
    window->postMessage(5, 0, 0);
    window->postMessage(6, 0, 0);
    EXPECT_EQ(window->dispatchPending(), 2);
    EXPECT_EQ(log, "c5:0:0 b5:0:0 a5:0:0 c6:0:0 a6:0:0 ");
    EXPECT_FALSE(window->removeMessageListener(b.get()));
    EXPECT_TRUE(window->removeMessageListener(a.get()));
}

TEST(MessageWindowTest, FunctionsComeBeforeListenersAndNothingIsConsumed) {
    std::string log;
    P<CMessageWindow> window = make<CMessageWindow>();
    EXPECT_EQ(window->onMessage(1, 0, 0), 0);
    P<Listener> a = make<Listener>("a", &log);
    window->addMessageListener(a.get());
    window->addMessageListener(a.get());
    window->addMessageFunction([&](uint32_t message, uintptr_t, intptr_t) { log += "f" + std::to_string(message) + " "; });
    EXPECT_EQ(window->onMessage(9, 0, 0), 0);
    EXPECT_EQ(log, "f9 a9:0:0 a9:0:0 ");
}

TEST(MessageWindowTest, MessageFromAnotherThreadArrivesOnTheOwnersThread) {
    std::string log;
    P<CMessageWindow> window = make<CMessageWindow>();
    P<Listener> a = make<Listener>("a", &log);
    window->addMessageListener(a.get());
    std::thread poster([&] { window->postMessage(77, 0, 0); });
    window->pumpOneMessage();
    poster.join();
    EXPECT_EQ(log, "a77:0:0 ");
    EXPECT_EQ(a->thread, std::this_thread::get_id());
}

TEST(MessageWindowTest, ServiceHandlersTakeMessagesBeforeTheWindow) {
    std::string log;
    P<win32::CSystem> system = make<win32::CSystem>();
    P<Handler> handler = make<Handler>(500);
    system->addMessageHandler(handler.get());
    P<CMessageWindow> window = make<CMessageWindow>();
    P<Listener> a = make<Listener>("a", &log);
    window->addMessageListener(a.get());
    window->postMessage(500, 0, 0);
    window->postMessage(501, 0, 0);
    // The service's work cycle hands every window of its thread its messages.
    system->work();
    EXPECT_EQ(log, "a501:0:0 ");
    EXPECT_TRUE(system->removeMessageHandler(handler.get()));
    EXPECT_FALSE(system->removeMessageHandler(handler.get()));
}

TEST(MessageWindowTest, TaskbarProgressDoesNothing) {
    P<win32::CTaskbarList> taskbar = make<win32::CTaskbarList>(nullptr);
    taskbar->setProgressValue(5, 10);
}
