#include "tessel/win32/CThreadImpl.h"

#include "tessel/CException.h"
#include "tessel/ISignalFactory.h"
#include "tessel/stringConv.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace tessel::win32 {

CThreadImpl::CThreadImpl(const SThreadStart& start)
    : m_storageManager(getThreadLocalStorageManager()), m_done(getSignalFactory()->createSignal()),
      m_owner(start.owner), m_routine(start.routine) {
    if (!m_routine)
        throw CInvalidArgError(u"no routine", u"createThread", nullptr, &typeid(CThreadImpl));
    m_done->reset();
    // The reference of the running thread; it is given back when the routine is done.
    addRef();
    try {
        m_thread = std::thread(&CThreadImpl::run, this);
    } catch (const std::system_error& error) {
        release();
        std::string text = std::string("Error creating thread (") + error.what() + ").";
        throw CError(fromUTF8(text.c_str()));
    }
}

CThreadImpl::~CThreadImpl() {
    if (!m_thread.joinable())
        return;
    // The last reference may go on the thread itself, which cannot wait for its own end.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CThreadImpl::run() {
    m_runningId = std::this_thread::get_id();
    try {
        m_routine();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessel: a thread routine ended with an exception: %s\n", error.what());
    } catch (...) {
        std::fputs("tessel: a thread routine ended with an unknown exception\n", stderr);
    }
    try {
        m_storageManager->removeThread();
    } catch (...) {
        std::fputs("tessel: a thread's thread-local values could not be dropped\n", stderr);
    }
    m_done->set();
    // Whatever the routine captured and the owner go only now, so that an owner that
    // joins this thread from its destructor finds it ended.
    m_routine = nullptr;
    m_owner.reset();
    release();
}

void CThreadImpl::join(int32_t timeoutMs) {
    if (m_runningId.load() == std::this_thread::get_id() && !m_done->isSet())
        throw CInvalidObjectStateError(u"a thread cannot wait for its own end", this);
    if (!m_done->wait(timeoutMs == 0 ? -1 : timeoutMs))
        throw CError(u"timeout for thread join reached");
}

} // namespace tessel::win32
