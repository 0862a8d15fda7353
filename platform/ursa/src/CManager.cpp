#include "CManager.h"

#include "CEmbeddedBrowser.h"
#include "CEngineObjects.h"
#include "CStreams.h"
#include "CEngineCore.h"
#include "CWriter.h"
#include "CDrives.h"
#include "CProjectTools.h"

#include <atomic>

#include <mutex>
#include <new>
#include <vector>

namespace ursa::engine {

namespace {

class CNodeSource final : public CThreadSafeInterface_Impl<INodeSource, 0> {
public:
    explicit CNodeSource(std::string uri) : m_uri(std::move(uri)) {}
    IString* GetUri() override { return CEngineString::fromUtf8(m_uri); }
    const std::string& uri() const { return m_uri; }

private:
    std::string m_uri;
};

class CBuffer final : public CThreadSafeInterface_Impl<IBuffer, 0> {
public:
    explicit CBuffer(uint32_t size) : m_data(size) {}
    void* GetData() override { return m_data.data(); }
    uint32_t GetSize() override { return static_cast<uint32_t>(m_data.size()); }

private:
    std::vector<unsigned char> m_data;
};

class CBufferFactory final : public CThreadSafeInterface_Impl<IBufferFactory, 0> {
public:
    bool Create(IBuffer** out, uint32_t size) override {
        if (!out)
            return false;
        try {
            *out = new CBuffer(size);
            return true;
        } catch (const std::bad_alloc&) {
            *out = nullptr;
            return false;
        }
    }
};

class CDataSourceFactory final : public CThreadSafeInterface_Impl<IReadStreamCreator, 47> {
public:
    IReadStreamLocator* CreateFromPath(IString* locator, int32_t) override {
        const std::string uri = textOf(locator);
        return uri.empty() ? nullptr : new CDataSource(uri);
    }
    IReadStreamLocator* CreateFromSource(IReadStreamLocator* source, int32_t) override {
        if (source)
            source->AddRef();
        return source;
    }
};

class CManager final : public CThreadSafeInterface_Impl<IManager, 1> {
public:
    ~CManager() override {
        if (m_trackStream)
            m_trackStream->Release();
    }

    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 47) {
            *out = static_cast<IReadStreamCreator*>(new CDataSourceFactory());
            return true;
        }
        if (out && id == 91) {
            *out = createEmbeddedBrowser();
            return true;
        }
        if (out && id == 94) {
            *out = createFilesystemFactory();
            return true;
        }
        if (out && id == 19) {
            *out = errorList();
            errorList()->AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }

    IString* CreateString(const char* text, int32_t length) override { return CEngineString::fromUtf8(text, length); }
    IString* CreateWideString(const char16_t* text, int32_t length) override {
        return CEngineString::fromWide(text, length);
    }
    int32_t SubmitStreamRange(IReadStream* stream, int64_t offset, int64_t length) override {
        if (!stream || offset < 0 || length < 0 || static_cast<uint64_t>(offset) > stream->GetSize() ||
            static_cast<uint64_t>(length) > stream->GetSize() - static_cast<uint64_t>(offset))
            return 0;
        auto* range = new CRangeReadStream(stream, static_cast<uint64_t>(offset), static_cast<uint64_t>(length));
        std::lock_guard lock(m_mutex);
        if (m_trackStream)
            m_trackStream->Release();
        m_trackStream = range;
        return 1;
    }
    IReadStream* CreateReadStream(IInterface* stream, int32_t, int32_t) override {
        return queryInterface<IReadStream>(stream, 12);
    }
    INodeSource* CreateNodeSource(IString* uri, INodeSource* parent, int32_t, int32_t, int32_t) override {
        std::string text = textOf(uri);
        if (!parent)
            return text.empty() ? nullptr : new CNodeSource(std::move(text));
        // A child's URI is its parent's folder URI followed by the escaped name.
        CPtr<IString> parentUri(parent->GetUri());
        std::string base = textOf(parentUri.get());
        if (base.empty() || text.empty())
            return nullptr;
        if (base.back() != '/')
            base += '/';
        return new CNodeSource(base + escapeUriText(text));
    }
    IReadStreamLocator* CreateFileSource(INodeSource* source, int32_t) override {
        if (!source)
            return nullptr;
        CPtr<IString> uri(source->GetUri());
        const std::string text = textOf(uri.get());
        return text.empty() ? nullptr : new CDataSource(text);
    }
    IInterface* OpenUriStream(IString* uri, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return openUriReadStream(textOf(uri));
    }
    IBufferFactory* GetBufferFactory() override { return new CBufferFactory(); }
    void SetExtendedDriveSearch(bool on) override { m_extendedSearch = on; }
    bool GetExtendedDriveSearch() override { return m_extendedSearch; }
    IInterface* SetTempFolder(IString* path) override {
        setTemporaryFolder(textOf(path));
        return CEngineString::fromUtf8(temporaryFolder());
    }
    void SetFeedback(IInterface* feedback, const void*) override {
        CPtr<IFeedback> face(queryInterface<IFeedback>(feedback, 2));
        setManagerFeedback(face.get());
    }
    void SetProjectKind(int32_t kind) override { m_projectKind = kind; }
    // Real drives first, then the image-file recorder.
    uint32_t GetRecorderCount() override { return static_cast<uint32_t>(engineDrives(m_extendedSearch).size()) + 1; }
    IInterface* GetRecorder(uint32_t index) override {
        const auto drives = engineDrives(m_extendedSearch);
        if (index < drives.size()) {
            drives[index]->AddRef();
            return drives[index].get();
        }
        if (index != drives.size())
            return nullptr;
        IRecorder* recorder = imageFileRecorder();
        recorder->AddRef();
        return recorder;
    }
    bool IsErrorMessage(int32_t id) override { return messageClass(id) == eMessageError; }
    bool IsStatusMessage(int32_t id) override { return messageClass(id) == eMessageStatus; }
    bool IsTraceMessage(int32_t id) override { return messageClass(id) == eMessageTrace; }
    IString* GetMessageText(int32_t id, IInterface* properties) override {
        CPtr<IProperties> bag(queryInterface<IProperties>(properties, 11));
        return CEngineString::fromUtf8(fillPlaceholders(messageTemplate(id), bag.get()));
    }
    IString* FillPlaceholders(IString* text, IInterface* properties) override {
        CPtr<IProperties> bag(queryInterface<IProperties>(properties, 11));
        return CEngineString::fromUtf8(fillPlaceholders(textOf(text), bag.get()));
    }
    IString* FinishMessageText(IString* text) override {
        std::string result = textOf(text);
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
            result.pop_back();
        return CEngineString::fromUtf8(result);
    }
    IInterface* CreateProperties() override { return static_cast<IProperties*>(new CProperties()); }

private:
    std::atomic<bool> m_extendedSearch{false};
    std::atomic<int32_t> m_projectKind{0};
    std::mutex m_mutex;
    // The range that the next write takes as its track.
    IReadStream* m_trackStream = nullptr;
};

} // namespace

IManager* getManager() {
    // The engine keeps its own reference while it is loaded.
    struct SHolder {
        CManager* manager = new CManager();
        ~SHolder() { manager->Release(); }
    };
    static SHolder holder;
    holder.manager->AddRef();
    return holder.manager;
}

} // namespace ursa::engine
