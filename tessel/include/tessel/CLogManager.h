#pragma once

#include "tessel/CObject.h"
#include "tessel/ILogManager.h"
#include "tessel/IMutex.h"
#include "tessel/TSimpleHashTable.h"

namespace tessel {

// Passes entries that reach its own level on to registered sinks, under one re-entrant
// mutex held for the whole dispatch; a sink may log through the manager again.
class CLogManager : public CObject, public virtual ILogManager {
public:
    // One registration: a counted sink and the next node of its list.
    struct LogList {
        ILog* log;
        LogList* next;
    };

    CLogManager();
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    void setFormat(const String& component, const String& format) override;
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    void log(int32_t level, const String& component, const String& message, int64_t time) override;
    void addLog(const String& component, ILog* log) override;
    void removeLog(const String& component, ILog* log) override;

private:
    // The sinks an entry of the component reaches, in order, each with a reference.
    template <class Visit> void forEachSink(const String& component, Visit visit);
    static void deleteList(LogList* node);

    P<IMutex> m_mutex;
    TSimpleHashTable<String, LogList*> m_components;
    LogList* m_all = nullptr;
    int32_t m_level = 1;
};

} // namespace tessel
