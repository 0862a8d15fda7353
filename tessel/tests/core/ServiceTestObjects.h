#pragma once

#include "tessel/CObject.h"
#include "tessel/IAction.h"
#include "tessel/IWorker.h"
#include "tessel/IWorkerManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

// Actions and workers whose bodies the service tests give as lambdas.
namespace servicetest {

using namespace tessel;

class Action : public CObject, public virtual IAction {
public:
    explicit Action(std::function<void()> body, bool* destroyed = nullptr) : m_body(std::move(body)), m_destroyed(destroyed) {}
    ~Action() override {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
    bool* m_destroyed;
};

class Worker : public CObject, public virtual IWorker {
public:
    Worker(int32_t interval, std::function<void()> body = {}) : m_interval(interval), m_body(std::move(body)) {}
    void work() override {
        ++calls;
        if (m_body)
            m_body();
    }
    int32_t getInterval() override { return m_interval; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}
    std::atomic<int> calls{0};

private:
    int32_t m_interval;
    std::function<void()> m_body;
};

} // namespace servicetest
