#pragma once

#include "tessel/CObject.h"
#include "tessel/ITimeManager.h"

#include <ctime>
#include <functional>

namespace tessel::win32 {

// The clock and calendar over the C library: the real-time clock, the time zone the C
// library reads from TZ or /etc/localtime, and the date and time formats of the LC_TIME
// locale that the environment names.
class CTimeManager : public CObject, public virtual ITimeManager {
public:
    // Reads the current time as Unix time.
    using Clock = std::function<timespec()>;

    CTimeManager();
    // A manager that reads the given clock in place of the system's.
    explicit CTimeManager(Clock clock);

    int64_t getCurrentTimeMillis() override;
    int64_t getCurrentTimeMicros() override;
    void getLocalDateTime(DateTimeFields& fields) override;
    void getUtcDateTime(DateTimeFields& fields) override;
    void localToUtcDateTime(DateTimeFields& result, const DateTimeFields& local) override;
    void utcToLocalDateTime(DateTimeFields& result, const DateTimeFields& utc) override;
    void toLocalDateTimeMillis(DateTimeFields& fields, int64_t time) override;
    void toLocalDateTimeMicros(DateTimeFields& fields, int64_t time) override;
    void toUtcDateTimeMillis(DateTimeFields& fields, int64_t time) override;
    void toUtcDateTimeMicros(DateTimeFields& fields, int64_t time) override;
    int64_t fromLocalDateTimeMicros(const DateTimeFields& fields) override;
    int64_t fromLocalDateTimeMillis(const DateTimeFields& fields) override;
    int64_t fromUtcDateTimeMillis(DateTimeFields& fields) override;
    int64_t fromUtcDateTimeMicros(DateTimeFields& fields) override;
    int64_t getStandardOffsetMicros() override;
    int64_t getOffsetAtMicros(int64_t time) override;
    int64_t utcToLocalMicros(int64_t time) override;
    int64_t localToUtcMicros(int64_t time) override;
    String formatDate(int64_t time) override;
    String formatTime(int64_t time) override;
    String formatDateTime(int64_t time) override;

private:
    Clock m_clock;
};

} // namespace tessel::win32
