#include "CWriter.h"

#include "CDrives.h"

#include "CEngineCore.h"
#include "CEngineObjects.h"
#include "CImageBuilder.h"
#include "CSerializer.h"

#include <libburn/libburn.h>
#include <libisoburn/libisoburn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// libisoburn names libburn's records in the global namespace, libburn in its own for C++:
// the same C records, cast between the two names.
struct burn_drive;
struct burn_drive_info;
struct burn_disc;
struct burn_write_opts;
struct burn_source;

namespace ursa::engine {

namespace {

template <class T, class U>
T* as(U* pointer) {
    return reinterpret_cast<T*>(pointer);
}

// The first blocks of an image file that keeps sessions.
constexpr int64_t kSessionTableBytes = 32 * 2048;

// Recorder numbers no real drive has.
constexpr int8_t kImageRecorderHost = 127;
constexpr int8_t kImageRecorderTarget = 127;

class CImageFileRecorder final : public CThreadSafeInterface_Impl<IRecorder, 0> {
public:
    bool GetDriveInfo(uint8_t* record) override {
        if (!record)
            return false;
        std::memset(record, 0, 375);
        record[0] = 5; // CD/DVD device
        std::memcpy(record + 1, "VELMORA ", 8);
        std::memcpy(record + 10, "Image Recorder  ", 16);
        std::memcpy(record + 27, "1.0 ", 4);
        std::memcpy(record + 32, "VELMORA Image Recorder  ", 24);
        record[57] = static_cast<uint8_t>(kImageRecorderHost);
        record[58] = static_cast<uint8_t>(kImageRecorderTarget);
        std::memcpy(record + 60, "libburn stdio", 13);
        record[93] = 1;
        std::lock_guard lock(m_mutex);
        const std::string path = "stdio:" + m_path;
        std::memcpy(record + 94, path.data(), std::min<size_t>(path.size(), 259));
        return true;
    }
    int32_t GetDiscType() override {
        std::lock_guard lock(m_mutex);
        return m_discType;
    }
    bool SetEmulatedDiscType(int32_t type) override {
        const SDiscType* entry = discType(type);
        if (!entry || !entry->writeable)
            return false;
        std::lock_guard lock(m_mutex);
        m_discType = type;
        return true;
    }
    bool SetImagePath(IString* path) override {
        std::string text = textOf(path);
        if (auto local = localPathOfFileUri(text))
            text = *local;
        if (text.empty() || text[0] != '/')
            return false;
        std::lock_guard lock(m_mutex);
        m_path = text;
        return true;
    }
    IString* GetImagePath() override {
        std::lock_guard lock(m_mutex);
        return m_path.empty() ? nullptr : CEngineString::fromUtf8(m_path);
    }
    int64_t GetCapacityBlocks() override { return maximumDiscCapacity(GetDiscType(), -1); }

private:
    std::mutex m_mutex;
    std::string m_path;
    int32_t m_discType = 6;
};

class CImageView final : public CThreadSafeInterface_Impl<IImageView, 85> {
public:
    explicit CImageView(std::string uri) : m_uri(std::move(uri)) {}
    uint32_t GetCount() override { return m_uri.empty() ? 0 : 1; }
    IString* GetUri(uint32_t index) override { return index == 0 && !m_uri.empty() ? CEngineString::fromUtf8(m_uri) : nullptr; }

private:
    std::string m_uri;
};

class CDiscImageCreator;

class CCreatorSpace final : public CThreadSafeInterface_Impl<ICreatorSpace, 170> {
public:
    explicit CCreatorSpace(CDiscImageCreator* creator);
    ~CCreatorSpace() override;
    int64_t GetUsableSize(int32_t, int32_t) override;
    int64_t EstimateFileSystemSize(int64_t files, int64_t folders) override {
        return estimateFileSystemSize(files, folders);
    }
    bool AttachRecorder(IRecorder* recorder) override;

private:
    CDiscImageCreator* m_creator;
};

class CDiscImageCreator final : public CThreadSafeInterface_Impl<IDiscImageCreator, 78> {
public:
    ~CDiscImageCreator() override {
        if (m_project)
            m_project->Release();
        if (m_recorder)
            m_recorder->Release();
    }
    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 170) {
            *out = static_cast<ICreatorSpace*>(new CCreatorSpace(this));
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }
    bool CanAttach(IDataProject* project) override { return project != nullptr; }
    bool Attach(IDataProject* project) override {
        if (project)
            project->AddRef();
        std::lock_guard lock(m_mutex);
        if (m_project)
            m_project->Release();
        m_project = project;
        return project != nullptr;
    }
    IInterface* GetImageView() override {
        CPtr<IRecorder> recorder(this->recorder());
        CPtr<IString> path(recorder ? recorder->GetImagePath() : nullptr);
        return static_cast<IImageView*>(new CImageView(path ? "file://" + escapeUriText(textOf(path.get())) : ""));
    }
    // Bytes the recorder takes: a new image file holds the session table before the image.
    int64_t GetImageSize() override {
        CPtr<IDataProject> project(this->project());
        if (!project)
            return 0;
        auto layout = CImageLayout::create(project.get(), discType());
        const int64_t size = layout ? layout->imageSize() : -1;
        if (size <= 0)
            return 0;
        CPtr<IRecorder> recorder(this->recorder());
        CPtr<IString> path(recorder ? recorder->GetImagePath() : nullptr);
        struct stat info {};
        if (path && (::stat(path->GetText(), &info) != 0 || info.st_size == 0))
            return size + kSessionTableBytes;
        return size;
    }
    bool BindMedium(IInterface*) override { return true; }
    bool IsBoundToMedium(IInterface* medium) override { return medium == nullptr; }
    bool ImportSession(IInterface* medium) override {
        auto* recorder = dynamic_cast<CImageFileRecorder*>(medium);
        CPtr<IString> path(recorder ? recorder->GetImagePath() : nullptr);
        CPtr<IDataProject> project(this->project());
        if (!path || !project) {
            setLastError(-43);
            return false;
        }
        return importImageSession(project.get(), "file://" + escapeUriText(textOf(path.get())));
    }

    IDataProject* project() {
        std::lock_guard lock(m_mutex);
        if (m_project)
            m_project->AddRef();
        return m_project;
    }
    IRecorder* recorder() {
        std::lock_guard lock(m_mutex);
        if (m_recorder)
            m_recorder->AddRef();
        return m_recorder;
    }
    void setRecorder(IRecorder* recorder) {
        if (recorder)
            recorder->AddRef();
        std::lock_guard lock(m_mutex);
        if (m_recorder)
            m_recorder->Release();
        m_recorder = recorder;
    }
    int32_t discType() {
        CPtr<IRecorder> recorder(this->recorder());
        return recorder ? recorder->GetDiscType() : -1;
    }

private:
    std::mutex m_mutex;
    IDataProject* m_project = nullptr;
    IRecorder* m_recorder = nullptr;
};

CCreatorSpace::CCreatorSpace(CDiscImageCreator* creator) : m_creator(creator) {
    m_creator->AddRef();
}
CCreatorSpace::~CCreatorSpace() {
    m_creator->Release();
}
int64_t CCreatorSpace::GetUsableSize(int32_t, int32_t) {
    CPtr<IRecorder> recorder(m_creator->recorder());
    return recorder ? recorder->GetCapacityBlocks() * 2048 : 0;
}
bool CCreatorSpace::AttachRecorder(IRecorder* recorder) {
    m_creator->setRecorder(recorder);
    return true;
}

class CCreatorFactory final : public CThreadSafeInterface_Impl<IDiscImageCreatorFactory, 100> {
public:
    IInterface* CreateCreator(IDataProject* project, IInterface*) override {
        if (!project)
            return nullptr;
        auto* creator = new CDiscImageCreator();
        creator->Attach(project);
        return static_cast<IDiscImageCreator*>(creator);
    }
};

// The write options (86).
class COptions final : public CThreadSafeInterface_Impl<IOptions, 86> {
public:
    ~COptions() override {
        for (IInterface* listener : m_listeners)
            listener->Release();
    }
    void SetValue(int32_t id, int64_t value) override {
        std::vector<IInterface*> listeners;
        {
            std::lock_guard lock(m_mutex);
            m_values[id] = value;
            listeners = m_listeners;
            for (IInterface* listener : listeners)
                listener->AddRef();
        }
        for (IInterface* listener : listeners) {
            CPtr<IOptionsListener> face(queryInterface<IOptionsListener>(listener, 153));
            if (face)
                face->OnOptionChanged(id, value);
            listener->Release();
        }
    }
    int64_t GetValue(int32_t id) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_values.find(id);
        return found == m_values.end() ? 0 : found->second;
    }
    bool HasValue(int32_t id) override {
        std::lock_guard lock(m_mutex);
        return m_values.count(id) != 0;
    }
    IEnum* Enumerate() override;
    IOptions* Clone() override {
        auto* copy = new COptions();
        std::lock_guard lock(m_mutex);
        copy->m_values = m_values;
        return copy;
    }
    void AddListener(IInterface* listener) override {
        if (!listener)
            return;
        listener->AddRef();
        std::lock_guard lock(m_mutex);
        m_listeners.push_back(listener);
    }
    int32_t Reserved7() override { return 0; }
    void RemoveListener(IInterface* listener) override {
        std::lock_guard lock(m_mutex);
        const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (found != m_listeners.end()) {
            (*found)->Release();
            m_listeners.erase(found);
        }
    }

private:
    std::mutex m_mutex;
    std::map<int32_t, int64_t> m_values;
    std::vector<IInterface*> m_listeners;
};

class COptionEntry final : public CThreadSafeInterface_Impl<IOptionEntry, 129> {
public:
    explicit COptionEntry(int32_t id) : m_id(id) {}
    int32_t GetId() override { return m_id; }

private:
    int32_t m_id;
};

IEnum* COptions::Enumerate() {
    std::vector<IInterface*> entries;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, value] : m_values)
            entries.push_back(static_cast<IOptionEntry*>(new COptionEntry(id)));
    }
    auto* result = new CVectorEnum(entries, 129);
    for (IInterface* entry : entries)
        entry->Release();
    return result;
}

class CRangeFilter final : public CThreadSafeInterface_Impl<IOptionsFilter, 0> {
public:
    struct SRule {
        int64_t low, high, defaultValue;
    };
    explicit CRangeFilter(std::map<int32_t, SRule> rules) : m_rules(std::move(rules)) {}
    bool IsAllowed(int32_t id, int64_t value) override {
        const auto found = m_rules.find(id);
        return found == m_rules.end() || (value >= found->second.low && value <= found->second.high);
    }
    bool Correct(int32_t id, int64_t value, int64_t* out) override {
        if (!out)
            return false;
        const auto found = m_rules.find(id);
        *out = found == m_rules.end() ? value : std::clamp(value, found->second.low, found->second.high);
        return true;
    }
    bool GetDefault(int32_t id, int64_t* out) override {
        const auto found = m_rules.find(id);
        if (!out || found == m_rules.end())
            return false;
        *out = found->second.defaultValue;
        return true;
    }

private:
    std::map<int32_t, SRule> m_rules;
};

class CFilterBuilder final : public CThreadSafeInterface_Impl<IOptionsFilterBuilder, 147> {
public:
    void Begin() override { m_rules.clear(); }
    void AddRule(int32_t id, int64_t low, int64_t high, int64_t defaultValue) override {
        if (low <= high)
            m_rules[id] = {low, high, std::clamp(defaultValue, low, high)};
    }
    void End() override {}
    IOptionsFilter* GetFilter() override { return new CRangeFilter(m_rules); }

private:
    std::map<int32_t, CRangeFilter::SRule> m_rules;
};

class CFilterChain final : public CThreadSafeInterface_Impl<IOptionsFilterChain, 101> {
public:
    ~CFilterChain() override {
        for (IOptionsFilter* filter : m_filters)
            filter->Release();
    }
    bool IsAllowed(int32_t id, int64_t value) override {
        std::lock_guard lock(m_mutex);
        return std::all_of(m_filters.begin(), m_filters.end(), [&](IOptionsFilter* f) { return f->IsAllowed(id, value); });
    }
    bool Correct(int32_t id, int64_t value, int64_t* out) override {
        if (!out)
            return false;
        std::lock_guard lock(m_mutex);
        for (IOptionsFilter* filter : m_filters)
            filter->Correct(id, value, &value);
        *out = value;
        return true;
    }
    bool GetDefault(int32_t id, int64_t* out) override {
        std::lock_guard lock(m_mutex);
        for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it)
            if ((*it)->GetDefault(id, out))
                return true;
        return false;
    }
    void Append(IOptionsFilter* filter) override {
        if (!filter)
            return;
        filter->AddRef();
        std::lock_guard lock(m_mutex);
        m_filters.push_back(filter);
    }

private:
    std::mutex m_mutex;
    std::vector<IOptionsFilter*> m_filters;
};

class CProviderList final : public CThreadSafeInterface_Impl<IOptionsFilterProviderAndListener, 156> {
public:
    ~CProviderList() override {
        for (IInterface* listener : m_listeners)
            listener->Release();
    }
    void AddListener(IInterface* listener) override {
        if (!listener)
            return;
        listener->AddRef();
        std::lock_guard lock(m_mutex);
        m_listeners.push_back(listener);
    }
    void RemoveListener(IInterface* listener) override {
        std::lock_guard lock(m_mutex);
        const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (found != m_listeners.end()) {
            (*found)->Release();
            m_listeners.erase(found);
        }
    }
    void Notify(IInterface* provider) override {
        std::vector<IInterface*> listeners;
        {
            std::lock_guard lock(m_mutex);
            listeners = m_listeners;
            for (IInterface* listener : listeners)
                listener->AddRef();
        }
        for (IInterface* listener : listeners) {
            CPtr<IOptionsFilterProviderListener> face(queryInterface<IOptionsFilterProviderListener>(listener, 155));
            if (face)
                face->OnFilterChanged(provider);
            listener->Release();
        }
    }

private:
    std::mutex m_mutex;
    std::vector<IInterface*> m_listeners;
};

class CErrorList final : public CThreadSafeInterface_Impl<IErrorList, 19> {
public:
    ~CErrorList() override { Clear(); }
    void Add(IProperties* properties) override {
        if (!properties)
            return;
        properties->AddRef();
        std::lock_guard lock(m_mutex);
        m_entries.push_back(properties);
    }
    uint32_t GetCount() override {
        std::lock_guard lock(m_mutex);
        return static_cast<uint32_t>(m_entries.size());
    }
    IProperties* GetAt(uint32_t index) override {
        std::lock_guard lock(m_mutex);
        if (index >= m_entries.size())
            return nullptr;
        m_entries[index]->AddRef();
        return m_entries[index];
    }
    void Clear() override {
        std::lock_guard lock(m_mutex);
        for (IProperties* entry : m_entries)
            entry->Release();
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<IProperties*> m_entries;
};

class CStatusDevice final : public CThreadSafeInterface_Impl<IStatusDevice, 0> {
public:
    int64_t GetLimit1() override { return -1; }
    int64_t GetLimit2() override { return -1; }
    int32_t GetDiscType() override { return imageFileRecorder()->GetDiscType(); }
    void ReportError(IProperties* properties) override {
        errorList()->Add(properties);
        CJobReporter reporter(this, nullptr);
        reporter.message(-88, properties);
    }
};

// The writer's filter provider: simulation only on media that can simulate (CD-R/RW,
// DVD-R/RW), write modes 0-3, speeds up to the type's fastest.
class CFilterProvider final : public CThreadSafeInterface_Impl<IOptionsFilterProvider, 154> {
public:
    CFilterProvider() : m_listeners(new CProviderList()) {}
    IOptionsFilter* GetFilter() override {
        std::lock_guard lock(m_mutex);
        const int32_t type = m_discType;
        const SDiscType* entry = discType(type);
        const bool simulate = type == 1 || type == 2 || type == 5 || type == 7 || type == 10 || type == 11;
        const int64_t fastest = !entry ? 0 : entry->category == 0 ? 52 * 176 : entry->category == 2 ? 16 * 4496 : 24 * 1385;
        std::map<int32_t, CRangeFilter::SRule> rules;
        rules[eOptionSimulate] = {0, simulate ? 1 : 0, 0};
        rules[eOptionWriteMode] = {0, 3, 0};
        rules[eOptionSpeed] = {0, fastest, 0};
        return new CRangeFilter(std::move(rules));
    }
    void AddListener(IInterface* listener) override { m_listeners->AddListener(listener); }
    int32_t Reserved5() override { return 0; }
    void RemoveListener(IInterface* listener) override { m_listeners->RemoveListener(listener); }
    void setDiscType(int32_t type) {
        {
            std::lock_guard lock(m_mutex);
            m_discType = type;
        }
        m_listeners->Notify(static_cast<IOptionsFilterProvider*>(this));
    }

private:
    std::mutex m_mutex;
    int32_t m_discType = -1;
    CPtr<CProviderList> m_listeners;
};

// libburn drives are process-wide; one write at a time keeps their state simple.
std::mutex g_writeMutex;

class CSessionedWriter final : public CThreadSafeInterface_Impl<ISessionedDiscImageWriter, 88> {
public:
    ~CSessionedWriter() override { Reset(); }

    bool SetCreator(IInterface* creator) override {
        CPtr<IDiscImageCreator> face(queryInterface<IDiscImageCreator>(creator, 78));
        std::lock_guard lock(m_mutex);
        m_creator = face;
        m_layout.reset();
        return creator == nullptr || face;
    }
    bool SetRecorder(IRecorder* recorder, int32_t) override {
        {
            std::lock_guard lock(m_mutex);
            m_recorder = CPtr<IRecorder>::share(recorder);
        }
        m_provider->setDiscType(recorder ? recorder->GetDiscType() : -1);
        return recorder != nullptr;
    }
    void ClearRecorder() override {
        {
            std::lock_guard lock(m_mutex);
            m_recorder.reset();
        }
        m_provider->setDiscType(-1);
    }
    IOptionsFilterProvider* GetOptionsFilterProvider() override {
        m_provider->AddRef();
        return m_provider.get();
    }
    bool SetTempFolder(IInterface*) override { return true; }
    bool SetOptions(IOptions* options) override {
        std::lock_guard lock(m_mutex);
        m_options = CPtr<IOptions>::share(options);
        return true;
    }
    bool Prepare(IFeedback* feedback) override {
        std::lock_guard lock(m_mutex);
        return prepareLocked(feedback);
    }
    bool Write(IFeedback* feedback) override;
    IString* GetTargetPath() override {
        std::lock_guard lock(m_mutex);
        return m_recorder ? m_recorder->GetImagePath() : nullptr;
    }
    void Reset() override {
        std::lock_guard lock(m_mutex);
        m_layout.reset();
        m_creator.reset();
        m_recorder.reset();
        m_options.reset();
    }

private:
    bool prepareLocked(IFeedback* feedback) {
        CJobReporter reporter(static_cast<ISessionedDiscImageWriter*>(this), feedback);
        if (!m_creator || !m_recorder) {
            reporter.message(-43);
            return false;
        }
        auto* creator = dynamic_cast<CDiscImageCreator*>(m_creator.get());
        CPtr<IDataProject> project(creator ? creator->project() : nullptr);
        m_layout = CImageLayout::create(project.get(), m_recorder->GetDiscType());
        if (!m_layout) {
            reporter.message(lastError() == -67 ? -67 : -43);
            return false;
        }
        return true;
    }
    int64_t option(int32_t id) { return m_options ? m_options->GetValue(id) : 0; }

    std::recursive_mutex m_mutex;
    CPtr<CFilterProvider> m_provider{new CFilterProvider()};
    CPtr<IDiscImageCreator> m_creator;
    CPtr<IRecorder> m_recorder;
    CPtr<IOptions> m_options;
    std::unique_ptr<CImageLayout> m_layout;
    // Where the last session went, for a verify.
    struct SWrittenSession {
        std::string address;
        int64_t start = -1;
    };
    SWrittenSession m_lastSession;

public:
    bool writeToDrive(CJobReporter& reporter, const std::string& address);
    bool VerifyMedium(IFeedback* feedback) override;
};

CPtr<CProperties> properties(std::initializer_list<std::pair<const char*, int64_t>> values) {
    CPtr<CProperties> bag(new CProperties());
    for (const auto& [name, value] : values)
        bag->Set(name, static_cast<intptr_t>(value), 1);
    return bag;
}

// One session through libisoburn on the stdio: drive. The first session of an image file
// starts at block 32: blocks 0 to 31 then hold a copy of the newest session's descriptors,
// which is how the file keeps several sessions and still mounts as its newest one.
struct SSessionPlan {
    bool simulate = false;
    // 0 = the drive's fastest.
    int64_t speed = 0;
    // Leave the disc open for a further session.
    bool multi = true;
    bool tao = false;
};

bool writeSession(CJobReporter& reporter, const std::string& address, int64_t capacity, const SSessionPlan& plan,
                  int* abortCode, CImageLayout* layout, int64_t* sessionStart) {
    const bool simulate = plan.simulate;
    const int64_t speed = plan.speed;
    ::burn_drive_info* drives = nullptr;
    if (isoburn_drive_scan_and_grab(&drives, const_cast<char*>(address.c_str()), 1) <= 0 || !drives) {
        *abortCode = -43;
        return false;
    }
    burn::burn_drive* burnDrive = as<burn::burn_drive_info>(drives)[0].drive;
    ::burn_drive* drive = as<::burn_drive>(burnDrive);
    const auto status = isoburn_disc_get_status(drive);
    bool good = status == burn::BURN_DISC_BLANK || status == burn::BURN_DISC_APPENDABLE;
    int& code = *abortCode;
    code = good ? 0 : -43;
    ::burn_disc* disc = nullptr;
    isoburn_imgen_opts* options = nullptr;
    if (good) {
        iso_image_ref(layout->image());
        good = isoburn_attach_image(drive, layout->image()) == 1 && isoburn_igopt_new(&options, 0) == 1;
        if (good) {
            layout->applyTo(options);
            good = isoburn_prepare_disc(drive, &disc, options) == 1;
        }
        if (!good)
            code = -43;
    }
    const int64_t sessionBytes = good && disc ? burn::burn_disc_get_sectors(as<burn::burn_disc>(disc)) * int64_t(2048) : 0;
    if (good) {
        int lba = 0, nwa = 0;
        const bool known = isoburn_disc_track_lba_nwa(drive, nullptr, 0, &lba, &nwa) == 1;
        if (sessionStart)
            *sessionStart = known ? nwa : -1;
        if (known && capacity > 0 && int64_t(nwa) * 2048 + sessionBytes > capacity) {
            good = false;
            code = -34;
            isoburn_cancel_prepared_write(drive, nullptr, 0);
        }
    }
    bool aborted = false;
    // An abort asked for before the first block is written ends the job at once.
    if (good && reporter.queryAbort(1)) {
        isoburn_cancel_prepared_write(drive, nullptr, 0);
        good = false;
        code = -56;
    }
    if (good) {
        reporter.message(65);
        burn::burn_write_opts* writeOptions = burn::burn_write_opts_new(burnDrive);
        burn::burn_write_opts_set_simulate(writeOptions, simulate);
        // Image files keep their sessions in their own table; a real disc stays open
        // for another session unless it is finalised.
        const bool stdio = address.rfind("stdio:", 0) == 0;
        burn::burn_write_opts_set_multi(writeOptions, !stdio && plan.multi ? 1 : 0);
        if (!stdio)
            burn::burn_write_opts_set_write_type(writeOptions, plan.tao ? burn::BURN_WRITE_TAO : burn::BURN_WRITE_SAO,
                                                 burn::BURN_BLOCK_MODE1);
        burn::burn_write_opts_set_underrun_proof(writeOptions, 1);
        burn::burn_drive_set_speed(burnDrive, 0, speed > 0 ? static_cast<int>(speed) : 0);
        isoburn_disc_write(as<::burn_write_opts>(writeOptions), disc);
        burn::burn_write_opts_free(writeOptions);
        reporter.message(40, properties({{"TRACK", 1}, {"LENGTH", sessionBytes / 512}}).get());
        reporter.message(66);
        const auto started = std::chrono::steady_clock::now();
        burn::burn_progress progress {};
        while (burn::burn_drive_get_status(burnDrive, &progress) != burn::BURN_DRIVE_IDLE) {
            if (!aborted && reporter.queryAbort(1)) {
                aborted = true;
                burn::burn_drive_cancel(burnDrive);
            }
            if (progress.sectors > 0)
                reporter.progress(1, static_cast<int32_t>(int64_t(progress.sector) * 100 / progress.sectors));
            int fifoSize = 0, fifoFree = 0;
            char* fifoText = nullptr;
            if (isoburn_get_fifo_status(drive, &fifoSize, &fifoFree, &fifoText) >= 0 && fifoSize > 0)
                reporter.bufferLevel(static_cast<int32_t>((int64_t(fifoSize) - fifoFree) * 100 / fifoSize));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (seconds > 0.5)
                reporter.speed(0, double(progress.sector) * 2048 / 1024 / seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        good = !aborted && isoburn_drive_wrote_well(drive) == 1;
        // A simulated session leaves the image's session table as it was.
        if (good && !simulate)
            good = isoburn_activate_session(drive) == 1;
        code = aborted ? -56 : good ? 0 : -43;
        // libburn reports a cancelled drive idle a moment before its writing thread has
        // left; a drive grabbed in that moment would refuse to write.
        if (aborted)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (disc)
        burn::burn_disc_free(as<burn::burn_disc>(disc));
    if (options)
        isoburn_igopt_destroy(&options, 0);
    isoburn_drive_release(drive, 0);
    burn::burn_drive_info_free(as<burn::burn_drive_info>(drives));
    return good;
}

// A real drive (or a stdio: pseudo-drive the scan listed): the session goes straight to it,
// at the chosen speed, left open or finalised as the write mode says.
bool CSessionedWriter::writeToDrive(CJobReporter& reporter, const std::string& address) {
    initIsoLibraries();
    const bool simulate = option(eOptionSimulate) != 0;
    const int64_t mode = option(eOptionWriteMode);
    const int32_t discType = m_recorder->GetDiscType();
    if (discType < 0) {
        reporter.message(-89);
        setLastError(-89);
        return false;
    }
    auto* drive = dynamic_cast<IDrive*>(m_recorder.get());
    CPtr<IMediumObject> medium(drive ? drive->DetectMedium(0, nullptr, nullptr) : nullptr);
    std::vector<int32_t> speeds;
    if (medium) {
        CPtr<IMediumInformation> info(medium->GetDiscInformation());
        CPtr<IEnum> list(info->EnumerateWriteSpeeds());
        while (list->HasMore()) {
            CPtr<IWriteSpeedDescriptor> speed(static_cast<IWriteSpeedDescriptor*>(list->Next(146)));
            if (speed)
                speeds.push_back(speed->GetSpeedKBs());
        }
    }
    // Option 17 formats an overwritable medium before its first session.
    if (drive && option(eOptionAlwaysFormat) != 0 && medium && medium->IsBlank()) {
        const bool formattable = discType == 4 || discType == 8 || discType == 16 || discType == 10;
        if (formattable && !drive->Format(reporter.feedback()))
            return false;
    }
    SSessionPlan plan;
    plan.simulate = simulate;
    plan.speed = chosenSpeed(sortedSpeeds(speeds), option(eOptionSpeed));
    plan.multi = (mode & 2) == 0;
    plan.tao = (mode & 1) != 0;
    reporter.message(37);
    CPtr<CProperties> settings = properties({{"DT", discType},
                                             {"SPEEDKBS", plan.speed},
                                             {"SIMULATION", simulate},
                                             {"DAO", !plan.tao},
                                             {"FINALIZED", !plan.multi}});
    reporter.message(51, settings.get());
    int abortCode = 0;
    int64_t sessionStart = -1;
    const bool good = writeSession(reporter, address, m_recorder->GetCapacityBlocks() * 2048, plan, &abortCode,
                                   m_layout.get(), &sessionStart);
    if (drive)
        drive->ClearDiscCache();
    m_lastSession = good && !simulate ? SWrittenSession{address, sessionStart} : SWrittenSession{};
    if (!good) {
        setLastError(abortCode);
        reporter.message(abortCode);
        return false;
    }
    reporter.progress(1, 100);
    reporter.message(41);
    reporter.message(38);
    m_layout.reset();
    return true;
}

// Reads the last written session back and checks it against the MD5 its checksum tag holds.
bool CSessionedWriter::VerifyMedium(IFeedback* feedback) {
    std::lock_guard lock(m_mutex);
    CJobReporter reporter(static_cast<ISessionedDiscImageWriter*>(this), feedback);
    if (m_lastSession.address.empty() || m_lastSession.start < 0) {
        setLastError(-59);
        reporter.message(-59, properties({{"LBA", 0}}).get());
        return false;
    }
    std::lock_guard writeLock(g_writeMutex);
    std::string reason;
    auto handle = burnBackend()->grab(m_lastSession.address, &reason);
    int64_t badBlock = m_lastSession.start;
    const int64_t limit = m_recorder ? std::max<int64_t>(m_recorder->GetCapacityBlocks(), 1) : INT32_MAX;
    const int result = handle ? verifySession(*handle, m_lastSession.start, limit, &badBlock) : -1;
    if (result != 1) {
        setLastError(-59);
        reporter.message(-59, properties({{"LBA", badBlock}}).get());
        return false;
    }
    reporter.progress(2, 100);
    return true;
}

bool CSessionedWriter::Write(IFeedback* feedback) {
    std::lock_guard lock(m_mutex);
    std::lock_guard writeLock(g_writeMutex);
    auto* self = static_cast<ISessionedDiscImageWriter*>(this);
    CJobReporter reporter(self, feedback);
    if (!m_layout && !prepareLocked(feedback))
        return false;
    const std::string driveAddress = addressOfDrive(m_recorder.get());
    if (!driveAddress.empty())
        return writeToDrive(reporter, driveAddress);
    CPtr<IString> target(m_recorder->GetImagePath());
    const std::string path = textOf(target.get());
    if (path.empty()) {
        reporter.message(-43);
        return false;
    }
    initIsoLibraries();
    const bool simulate = option(eOptionSimulate) != 0;
    const int64_t mode = option(eOptionWriteMode);
    const bool finalize = (mode & 2) != 0;
    const int32_t discType = m_recorder->GetDiscType();
    const int64_t speed = option(eOptionSpeed);
    reporter.message(37);
    CPtr<CProperties> settings = properties({{"DT", discType},
                                             {"SPEEDKBS", speed > 0 ? speed : 11080},
                                             {"SIMULATION", simulate},
                                             {"DAO", (mode & 1) == 0},
                                             {"FINALIZED", finalize}});
    reporter.message(51, settings.get());

    // A new image is written beside its target and renamed when complete, so an aborted or
    // failed write never leaves a half image under the target's name.
    struct stat info {};
    const bool append = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    std::string writePath = path;
    if (!append) {
        writePath = path + ".partXXXXXX";
        const int fd = mkstemp(writePath.data());
        if (fd < 0) {
            reporter.message(-43);
            return false;
        }
        ::close(fd);
    }
    auto discard = [&] {
        if (!append)
            ::unlink(writePath.c_str());
    };

    const int64_t capacity = m_recorder->GetCapacityBlocks() * 2048;
    int abortCode = 0;
    SSessionPlan plan;
    plan.simulate = simulate;
    plan.speed = speed;
    plan.multi = !finalize;
    plan.tao = (mode & 1) != 0;
    int64_t sessionStart = -1;
    bool good = writeSession(reporter, "stdio:" + writePath, capacity, plan, &abortCode, m_layout.get(), &sessionStart);
    m_lastSession = good && !simulate ? SWrittenSession{"stdio:" + path, sessionStart} : SWrittenSession{};
    // A simulation writes nothing that could stand as an image.
    if (good && simulate) {
        discard();
    } else if (good && !append && ::rename(writePath.c_str(), path.c_str()) != 0) {
        good = false;
        abortCode = -43;
    }
    if (!good) {
        discard();
        reporter.message(abortCode);
        return false;
    }
    reporter.progress(1, 100);
    reporter.message(41);
    reporter.message(38);
    m_layout.reset();
    return true;
}

} // namespace

namespace {

// An engine-wide object that lives while the engine is loaded.
template <class T>
struct SEngineGlobal {
    T* object = new T();
    ~SEngineGlobal() { object->Release(); }
};

} // namespace

IRecorder* imageFileRecorder() {
    static SEngineGlobal<CImageFileRecorder> recorder;
    return recorder.object;
}

IDiscImageCreatorFactory* globalCreatorFactory() {
    static SEngineGlobal<CCreatorFactory> factory;
    return factory.object;
}

IDiscImageCreatorFactory* createCreatorFactory() {
    return new CCreatorFactory();
}

ISessionedDiscImageWriter* createWriter() {
    return new CSessionedWriter();
}

IOptions* createOptions() {
    return new COptions();
}

IOptionsFilterBuilder* createFilterBuilder() {
    return new CFilterBuilder();
}

IOptionsFilterChain* createFilterChain() {
    return new CFilterChain();
}

IOptionsFilterProviderAndListener* createProviderList() {
    return new CProviderList();
}

IStatusDevice* defaultStatusDevice() {
    static SEngineGlobal<CStatusDevice> device;
    return device.object;
}

IErrorList* errorList() {
    static SEngineGlobal<CErrorList> list;
    return list.object;
}

} // namespace ursa::engine
