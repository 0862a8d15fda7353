#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/IObjectDestructListener.h"
#include "tessel/TFrailArray.h"
#include "tessel/win32/IWin32SystemMessageHandler.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace tessel::win32 {

// A hidden window that only receives posted messages. On Linux it belongs to the
// thread-default GLib main context of the thread that made it (the global default
// context on the main thread): messages posted from any thread are queued and handed to
// the listeners on that thread when it iterates its context. Made and destroyed on its
// owning thread.
class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual void onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    };
    using MessageFunction = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;
    // Asked first about each message taken on its thread; true means taken.
    using MessageFilter = bool (*)(void* data, SWindowMessage& message);

    CMessageWindow();
    ~CMessageWindow() override;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Calls the message functions, then the listeners last to first. Nothing consumes a
    // message; the default answer is 0.
    virtual intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Weak entry; the same listener may be added twice and is then called twice.
    void addMessageListener(IMessageListener* listener);
    bool removeMessageListener(IMessageListener* listener);
    void addMessageFunction(MessageFunction function);
    void addDestructListener(IObjectDestructListener* listener, bool owning);
    bool removeDestructListener(IObjectDestructListener* listener);

    // Any thread may post.
    bool postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Iterates the owning context until this window has handled at least one message.
    void pumpOneMessage();
    // Hands the messages queued now to the window; the number handed (taken ones included).
    int32_t dispatchPending();

    GMainContext* getContext() const { return m_context; }

    // Every window of the calling thread hands over its queued messages; their number.
    static int32_t dispatchThreadMessages();
    // The filter of the calling thread (null to clear it).
    static void setThreadMessageFilter(MessageFilter filter, void* data);
    // Clears the filter of the thread whose state is given, when it is still data's.
    static void clearThreadMessageFilter(const std::shared_ptr<void>& threadState, void* data);
    // The calling thread's window registry, filter and pending error, kept alive by its holders.
    static std::shared_ptr<void> getThreadState();
    // Errors thrown while GLib dispatched a message or a tick on this thread wait here
    // until the thread's loop call can raise them to its caller.
    static void storePendingError(std::exception_ptr error);
    static void rethrowPendingError();

private:
    struct SQueued {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct SSource;

    bool hasQueued();
    bool takeQueued(SQueued& out);
    int32_t dispatchQueued(size_t count);
    static int sourcePrepare(GSource* source, int* timeout);
    static int sourceCheck(GSource* source);
    static int sourceDispatch(GSource* source, int (*callback)(void*), void* data);

    std::vector<MessageFunction> m_functions;
    P<IMutex> m_functionsMutex;
    TFrailArray<IMessageListener> m_listeners;
    TFrailArray<IObjectDestructListener> m_destructListeners;

    std::mutex m_queueMutex;
    std::deque<SQueued> m_queue;
    GMainContext* m_context = nullptr;
    GSource* m_source = nullptr;
    uint64_t m_handled = 0;
    std::shared_ptr<void> m_threadState;
};

} // namespace tessel::win32
