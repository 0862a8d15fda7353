#include "CEngineCore.h"

#include "CEngineObjects.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

namespace ursa::engine {

namespace {

// Capacities in 2048-byte blocks.
constexpr int64_t kCdBlocks = 360000;
constexpr int64_t kDvdBlocks = 2295104;
constexpr int64_t kDvdDlBlocks = 4173824;
constexpr int64_t kBdBlocks[] = {12219392, 24438784, 48878592, 62500864};

const std::vector<SDiscType>& table() {
    static const std::vector<SDiscType> types = {
        {"CD-ROM", 0, false, false, false, 0, {}},
        {"CD-R", 0, true, false, false, 1, {kCdBlocks}},
        {"CD-RW", 0, true, true, true, 2, {kCdBlocks}},
        {"DVD-ROM", 1, false, false, false, 3, {}},
        {"DVD-RAM", 1, true, true, true, 4, {kDvdBlocks}},
        {"DVD-R", 1, true, false, false, 5, {kDvdBlocks}},
        {"DVD+R", 1, true, false, false, 6, {kDvdBlocks}},
        {"DVD-RW", 1, true, true, true, 7, {kDvdBlocks}},
        {"DVD+RW", 1, true, true, true, 8, {kDvdBlocks}},
        {"DVD+R DL", 1, true, false, false, 6, {kDvdDlBlocks}},
        {"DVD-RW (RO)", 1, true, true, true, 7, {kDvdBlocks}},
        {"DVD-R DL", 1, true, false, false, 5, {kDvdDlBlocks}},
        {"DVD-R DL (LJ)", 1, false, false, false, 5, {}},
        {"BD-ROM", 2, false, false, false, 13, {}},
        {"BD-R", 2, true, false, false, 14, {kBdBlocks[0], kBdBlocks[1], kBdBlocks[2], kBdBlocks[3]}},
        {"BD-R (RR)", 2, false, true, false, 14, {}},
        {"BD-RE", 2, true, true, true, 16, {kBdBlocks[0], kBdBlocks[1], kBdBlocks[2]}},
        {"HDDVD-ROM", 3, false, false, false, 17, {}},
        // libburn writes no HD DVD: the types keep their table values but no capacity.
        {"HDDVD-R", 3, true, false, false, 18, {}},
        {"HDDVD-RW", 3, true, true, true, 19, {}},
    };
    return types;
}

thread_local int32_t t_lastError = 0;

std::mutex g_globalsMutex;
IFeedback* g_feedback = nullptr;
std::string g_tempFolder;
IFolderManager* g_folderManager = nullptr;

} // namespace

const SDiscType* discType(int32_t type) {
    return type >= 0 && type < static_cast<int32_t>(table().size()) ? &table()[type] : nullptr;
}

int64_t maximumDiscCapacity(int32_t type, int64_t hint) {
    const SDiscType* entry = discType(type);
    if (!entry || !entry->writeable || entry->capacities.empty())
        return 0;
    if (hint < 0)
        return entry->capacities.back();
    int64_t best = entry->capacities.front();
    for (int64_t capacity : entry->capacities)
        if (capacity <= hint)
            best = capacity;
    return best;
}

void setLastError(int32_t code) {
    if (code <= 0)
        t_lastError = code;
}

int32_t lastError() {
    return t_lastError;
}

CProperties::~CProperties() {
    for (SEntry& entry : m_entries)
        if (entry.kind == 4 && entry.value)
            reinterpret_cast<IInterface*>(entry.value)->Release();
}

bool CProperties::number(const char* name, int32_t* out) {
    std::lock_guard lock(m_mutex);
    const int32_t index = Find(name);
    if (index < 0 || !out || m_entries[index].kind == 4)
        return false;
    *out = static_cast<int32_t>(m_entries[index].value);
    return true;
}

bool CProperties::GetKind2Value(IString* name, int32_t* out) {
    return number(textOf(name).c_str(), out);
}
bool CProperties::GetKind3Value(IString* name, int32_t* out) {
    return number(textOf(name).c_str(), out);
}
bool CProperties::GetKind1Value(IString* name, int32_t* out) {
    return number(textOf(name).c_str(), out);
}

bool CProperties::GetKind4Value(const char* name, IInterface** out) {
    std::lock_guard lock(m_mutex);
    const int32_t index = Find(name);
    if (index < 0 || !out || m_entries[index].kind != 4)
        return false;
    *out = reinterpret_cast<IInterface*>(m_entries[index].value);
    if (*out)
        (*out)->AddRef();
    return true;
}

bool CProperties::GetKind4Value(IString* name, IInterface** out) {
    return GetKind4Value(textOf(name).c_str(), out);
}

uint32_t CProperties::GetCount() {
    std::lock_guard lock(m_mutex);
    return static_cast<uint32_t>(m_entries.size());
}

int32_t CProperties::GetKindAt(int32_t index) {
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < static_cast<int32_t>(m_entries.size()) ? m_entries[index].kind : 0;
}

intptr_t CProperties::GetValueAt(int32_t index) {
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < static_cast<int32_t>(m_entries.size()) ? m_entries[index].value : 0;
}

IString* CProperties::GetNameAt(int32_t index) {
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < static_cast<int32_t>(m_entries.size()) ? CEngineString::fromUtf8(m_entries[index].name)
                                                                      : nullptr;
}

void CProperties::Set(const char* name, intptr_t value, int32_t kind) {
    if (!name)
        return;
    if (kind == 4 && value)
        reinterpret_cast<IInterface*>(value)->AddRef();
    std::lock_guard lock(m_mutex);
    const int32_t index = Find(name);
    if (index >= 0) {
        SEntry& entry = m_entries[index];
        if (entry.kind == 4 && entry.value)
            reinterpret_cast<IInterface*>(entry.value)->Release();
        entry.kind = kind;
        entry.value = value;
        return;
    }
    m_entries.push_back({name, kind, value});
}

int32_t CProperties::Find(const char* name) {
    if (!name)
        return -1;
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (strcasecmp(m_entries[i].name.c_str(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

void CProperties::setText(const char* name, const std::string& text) {
    IString* string = CEngineString::fromUtf8(text);
    Set(name, reinterpret_cast<intptr_t>(static_cast<IInterface*>(string)), 4);
    string->Release();
}

namespace {

struct SMessage {
    int32_t id;
    EMessageClass kind;
    const char* text;
};

const SMessage kMessages[] = {
    {-107, eMessageError, "Not enough space on the disc for the file system."},
    {-89, eMessageError, "No disc in the drive."},
    {-88, eMessageError, "A part of the program reported an error."},
    {-67, eMessageError, "The disc type or file system is not supported."},
    {-66, eMessageError, "Prebuffering failed."},
    {-65, eMessageError, "Formatting failed."},
    {-64, eMessageError, "Errors were ignored."},
    {-63, eMessageError, "Erasing failed."},
    {-59, eMessageError, "Read error at sector %d_LBA%."},
    {-56, eMessageError, "Aborted by the user."},
    {-55, eMessageError, "Buffer underrun."},
    {-43, eMessageError, "Writing failed."},
    {-34, eMessageError, "Not enough space on the disc."},
    {-28, eMessageError, "More than 99 tracks."},
    {37, eMessageStatus, "Writing started."},
    {38, eMessageStatus, "Writing completed successfully."},
    {39, eMessageStatus, "Prebuffering."},
    {40, eMessageStatus, "Writing track %d_TRACK% (%d_LENGTH% sectors)."},
    {41, eMessageStatus, "Writing lead-out."},
    {46, eMessageTrace, "Trace."},
    {47, eMessageTrace, "Trace."},
    {48, eMessageTrace, "Trace."},
    {49, eMessageTrace, "Trace."},
    {51, eMessageStatus, "Disc type %d_DT%, %d_SPEEDKBS% KB/s, simulation %d_SIMULATION%, DAO %d_DAO%, finalize %d_FINALIZED%."},
    {59, eMessageNone, "Debug."},
    {65, eMessageStatus, "Writing lead-in."},
    {66, eMessageStatus, "Writing data."},
    {67, eMessageNone, "Debug."},
    {71, eMessageStatus, "Erasing completed successfully."},
    {72, eMessageStatus, "Average speed %d_WSPEED% KB/s."},
    {73, eMessageStatus, "Formatting."},
    {74, eMessageStatus, "Formatting completed."},
    {75, eMessageStatus, "Prebuffering data."},
    {77, eMessageStatus, "Speed %d_WSPEED% KB/s."},
    {78, eMessageStatus, "Erasing started."},
};

const SMessage* findMessage(int32_t id) {
    for (const SMessage& message : kMessages)
        if (message.id == id)
            return &message;
    return nullptr;
}

} // namespace

EMessageClass messageClass(int32_t id) {
    if (const SMessage* message = findMessage(id))
        return message->kind;
    if (id < -108 || id > 78 || id == 0)
        return eMessageNone;
    return id < 0 ? eMessageError : eMessageStatus;
}

std::string messageTemplate(int32_t id) {
    if (const SMessage* message = findMessage(id))
        return message->text;
    return (id < 0 ? "Engine error " : "Engine message ") + std::to_string(id) + ".";
}

std::string fillPlaceholders(const std::string& text, IProperties* properties) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find('%', i);
        if (start == std::string::npos) {
            result.append(text, i, std::string::npos);
            break;
        }
        result.append(text, i, start - i);
        const size_t underscore = text.find('_', start + 1);
        const size_t end = underscore == std::string::npos ? underscore : text.find('%', underscore + 1);
        const std::string spec = underscore == std::string::npos ? "" : text.substr(start + 1, underscore - start - 1);
        // Texts may come from translations: only short integer and string conversions count.
        bool validSpec = !spec.empty() && spec.size() <= 6 &&
                         spec.find_first_not_of("-+ #0123456789.lhdiuxXs") == std::string::npos &&
                         spec.find_first_of("diuxXs") == spec.size() - 1;
        if (end == std::string::npos || !validSpec || !properties) {
            result += '%';
            i = start + 1;
            continue;
        }
        const std::string name = text.substr(underscore + 1, end - underscore - 1);
        const int32_t index = properties->Find(name.c_str());
        char formatted[512] = "";
        std::string format = "%" + spec;
        if (index < 0) {
            result.append(text, start, end - start + 1);
        } else if (properties->GetKindAt(index) == 4) {
            auto* object = reinterpret_cast<IInterface*>(properties->GetValueAt(index));
            CPtr<IString> string(queryInterface<IString>(object, 10));
            result += textOf(string.get());
        } else if (spec.back() == 's') {
            result += std::to_string(static_cast<int32_t>(properties->GetValueAt(index)));
        } else {
            // Only integer conversions reach snprintf, with a format of our own checked letters.
            std::string clean;
            for (char c : format)
                if (c != 'l' && c != 'h')
                    clean += c;
            std::snprintf(formatted, sizeof formatted, clean.c_str(), static_cast<int>(properties->GetValueAt(index)));
            result += formatted;
        }
        i = end + 1;
    }
    return result;
}

CJobReporter::CJobReporter(IInterface* sender, IFeedback* feedback) : m_sender(sender), m_feedback(feedback) {
    if (m_feedback)
        m_feedback->AddRef();
    else
        m_feedback = managerFeedback();
}

CJobReporter::~CJobReporter() {
    if (m_feedback)
        m_feedback->Release();
}

void CJobReporter::message(int32_t id, IProperties* properties) {
    if (id < 0)
        setLastError(id);
    if (m_feedback)
        m_feedback->OnMessage(m_sender, 0, 0, id, properties);
}

void CJobReporter::progress(int32_t kind, int32_t percent) {
    percent = std::max(0, std::min(100, percent));
    if (kind == m_lastKind && percent <= m_lastPercent)
        return;
    m_lastKind = kind;
    m_lastPercent = percent;
    if (m_feedback)
        m_feedback->OnProgress(m_sender, kind, percent);
}

void CJobReporter::bufferLevel(int32_t level) {
    if (m_feedback)
        m_feedback->OnBufferLevel(m_sender, 0, level);
}

bool CJobReporter::queryAbort(int32_t operation) {
    return m_feedback && m_feedback->QueryAbort(m_sender, operation);
}

void CJobReporter::speed(int32_t direction, double kbs) {
    if (m_feedback)
        m_feedback->OnSpeed(m_sender, direction, kbs);
}

IFeedback* managerFeedback() {
    std::lock_guard lock(g_globalsMutex);
    if (g_feedback)
        g_feedback->AddRef();
    return g_feedback;
}

void setManagerFeedback(IFeedback* feedback) {
    if (feedback)
        feedback->AddRef();
    IFeedback* old = nullptr;
    {
        std::lock_guard lock(g_globalsMutex);
        old = g_feedback;
        g_feedback = feedback;
    }
    if (old)
        old->Release();
}

std::string temporaryFolder() {
    std::lock_guard lock(g_globalsMutex);
    if (!g_tempFolder.empty())
        return g_tempFolder;
    if (g_folderManager) {
        char16_t buffer[4096] = {};
        const uint32_t length = g_folderManager->GetTempPath(4096, buffer);
        if (length > 0 && length < 4096) {
            IString* wide = CEngineString::fromWide(buffer, static_cast<int32_t>(length));
            std::string path = wide->GetText();
            wide->Release();
            if (!path.empty())
                return path;
        }
    }
    std::error_code error;
    const auto path = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : path.string();
}

void setTemporaryFolder(const std::string& path) {
    std::lock_guard lock(g_globalsMutex);
    g_tempFolder = path;
}

void setFolderManager(IFolderManager* folderManager) {
    std::lock_guard lock(g_globalsMutex);
    g_folderManager = folderManager;
}

} // namespace ursa::engine
