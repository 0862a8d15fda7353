#pragma once

// The engine's shared services: disc types, the per-thread last error, property bags,
// the message table and the feedback a job reports to.

#include "ursa/CInterface_Impl.h"
#include "ursa/IProperties.h"
#include "ursa/IWriter.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ursa::engine {

// Disc types 0..19; other numbers are unknown.
struct SDiscType {
    const char* name;
    int32_t category;
    bool writeable;
    bool rewriteable;
    bool eraseable;
    int32_t primary;
    // Capacities in 2048-byte blocks, smallest first; empty when not writeable.
    std::vector<int64_t> capacities;
};
const SDiscType* discType(int32_t type);
// The largest capacity of a type not above `hint` (-1: the largest); 0 for unwriteable types.
int64_t maximumDiscCapacity(int32_t type, int64_t hint);

// Codes above 0 are not stored.
void setLastError(int32_t code);
int32_t lastError();

// The engine's property bag (id 11).
class CProperties final : public CThreadSafeInterface_Impl<IProperties, 11> {
public:
    ~CProperties() override;
    bool GetKind2Value(const char* name, int32_t* out) override { return number(name, out); }
    bool GetKind2Value(IString* name, int32_t* out) override;
    bool GetKind3Value(const char* name, int32_t* out) override { return number(name, out); }
    bool GetKind3Value(IString* name, int32_t* out) override;
    bool GetKind1Value(const char* name, int32_t* out) override { return number(name, out); }
    bool GetKind1Value(IString* name, int32_t* out) override;
    bool GetKind4Value(const char* name, IInterface** out) override;
    bool GetKind4Value(IString* name, IInterface** out) override;
    bool Has(const char* name) override { return Find(name) >= 0; }
    uint32_t GetCount() override;
    int32_t GetKindAt(int32_t index) override;
    intptr_t GetValueAt(int32_t index) override;
    IString* GetNameAt(int32_t index) override;
    void Set(const char* name, intptr_t value, int32_t kind) override;
    void SetKind3Value(const char* name, int32_t value) override { Set(name, value, 3); }
    int32_t Find(const char* name) override;

    void setText(const char* name, const std::string& text);

private:
    struct SEntry {
        std::string name;
        int32_t kind;
        intptr_t value;
    };
    bool number(const char* name, int32_t* out);

    std::recursive_mutex m_mutex;
    std::vector<SEntry> m_entries;
};

enum EMessageClass { eMessageNone, eMessageError, eMessageStatus, eMessageTrace };
EMessageClass messageClass(int32_t id);
// The engine's text of a message with placeholders.
std::string messageTemplate(int32_t id);
// "%<printf>_<NAME>%" filled from a bag (null: left as they are).
std::string fillPlaceholders(const std::string& text, IProperties* properties);

// Sends a job's reports to a feedback, if any; the manager's feedback when none is given.
class CJobReporter {
public:
    CJobReporter(IInterface* sender, IFeedback* feedback);
    ~CJobReporter();
    CJobReporter(const CJobReporter&) = delete;
    CJobReporter& operator=(const CJobReporter&) = delete;

    void message(int32_t id, IProperties* properties = nullptr);
    // Drops reports that would go back within a kind.
    void progress(int32_t kind, int32_t percent);
    void bufferLevel(int32_t level);
    bool queryAbort(int32_t operation);
    void speed(int32_t direction, double kbs);
    // The feedback the reports go to, or null; for a job that runs a part of another.
    IFeedback* feedback() const { return m_feedback; }

private:
    IInterface* m_sender;
    IFeedback* m_feedback;
    int32_t m_lastKind = -1;
    int32_t m_lastPercent = -1;
};

// The feedback the manager was given, referenced, or null.
IFeedback* managerFeedback();
void setManagerFeedback(IFeedback* feedback);
// The temporary folder: the one set on the manager, else the folder manager's, else the system's.
std::string temporaryFolder();
void setTemporaryFolder(const std::string& path);
void setFolderManager(IFolderManager* folderManager);

} // namespace ursa::engine
