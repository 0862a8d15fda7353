#include "CDataProject.h"

#include "CEngineObjects.h"
#include "CStreams.h"
#include "CImageBuilder.h"
#include "CManager.h"
#include "ursa/ids.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

namespace ursa::engine {

namespace {

// One lock for a project's whole tree: the application's threads and the engine's own
// reach the same nodes.
struct SProjectState {
    std::recursive_mutex mutex;
};
using PState = std::shared_ptr<SProjectState>;

template <class I, int32_t Id>
class CProjectNodeT : public CThreadSafeInterface_Impl<I, Id> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 60) {
            *out = static_cast<IProjectNode*>(this);
            this->AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl<I, Id>::QueryInterface(id, out);
    }
    int32_t GetKind() override { return m_kind; }
    IString* GetName() override {
        std::lock_guard lock(m_state->mutex);
        return CEngineString::fromUtf8(m_name);
    }
    bool SetName(IString* name, IString*) override {
        const std::string text = textOf(name);
        if (text.empty() || text.find('/') != std::string::npos)
            return false;
        std::lock_guard lock(m_state->mutex);
        m_name = text;
        return true;
    }
    int64_t GetSize() override {
        std::lock_guard lock(m_state->mutex);
        return m_size;
    }
    bool GetTime(EngineTime* out, int32_t kind) override {
        if (!out || kind < 0 || kind > 2)
            return false;
        std::lock_guard lock(m_state->mutex);
        *out = m_times[kind];
        return true;
    }
    bool SetTime(int32_t kind, const EngineTime* time) override {
        if (!time || kind < 0 || kind > 2)
            return false;
        std::lock_guard lock(m_state->mutex);
        m_times[kind] = *time;
        return true;
    }
    IString* GetSourceUri() override {
        std::lock_guard lock(m_state->mutex);
        return CEngineString::fromUtf8(m_source);
    }

protected:
    CProjectNodeT(PState state, int32_t kind, std::string name, std::string source, int64_t size)
        : m_state(std::move(state)), m_kind(kind), m_name(std::move(name)), m_source(std::move(source)),
          m_size(size) {}

    PState m_state;
    const int32_t m_kind;
    std::string m_name;
    std::string m_source;
    int64_t m_size;
    EngineTime m_times[3];
};

bool validName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

class CProjectFile final : public CProjectNodeT<IProjectFileNode, 63>, public IFilesystemObjectCreator {
public:
    CProjectFile(PState state, std::string name, std::string uri, IReadStreamLocator* source, int64_t size)
        : CProjectNodeT(std::move(state), eNodeKindFile, std::move(name), std::move(uri), size), m_dataSource(source) {
        if (m_dataSource)
            m_dataSource->AddRef();
    }
    ~CProjectFile() override {
        if (m_dataSource)
            m_dataSource->Release();
    }

    URSA_FORWARD_COUNT(CProjectNodeT)
    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 103) {
            *out = static_cast<IFilesystemObjectCreator*>(this);
            AddRef();
            return true;
        }
        return CProjectNodeT::QueryInterface(id, out);
    }

    IReadStreamLocator* GetDataSource() override {
        std::lock_guard lock(m_state->mutex);
        if (m_dataSource) {
            m_dataSource->AddRef();
            return m_dataSource;
        }
        return new CDataSource(m_source);
    }
    IInterface* GetFilesystemObject() override { return GetDataSource(); }

private:
    IReadStreamLocator* m_dataSource;
};

class CProjectFolder final : public CProjectNodeT<IProjectFolderNode, 61> {
public:
    CProjectFolder(PState state, std::string name, std::string source)
        : CProjectNodeT(std::move(state), eNodeKindFolder, std::move(name), std::move(source), 0) {}
    ~CProjectFolder() override {
        for (IProjectNode* child : m_children)
            child->Release();
    }

    IEnum* EnumerateChildren(int32_t kind) override {
        if (kind != eEnumProjectNodes)
            return nullptr;
        std::lock_guard lock(m_state->mutex);
        return new CVectorEnum(std::vector<IInterface*>(m_children.begin(), m_children.end()), 60);
    }
    IProjectFolderNode* CreateFolderNode(IString* name, IString*, IString* source) override {
        std::string text = textOf(name);
        if (!validName(text))
            return nullptr;
        std::string uri = source ? textOf(source) : std::string("null:");
        auto* folder = new CProjectFolder(m_state, std::move(text), std::move(uri));
        std::lock_guard lock(m_state->mutex);
        folder->AddRef();
        m_children.push_back(folder);
        return folder;
    }
    IProjectFileNode* CreateFileNode(IString* name, IString*, IInterface* source, int64_t size) override {
        std::string text = textOf(name);
        if (!validName(text) || !source || size < 0)
            return nullptr;
        CPtr<IReadStreamLocator> locator;
        std::string uri;
        if (CPtr<IString> string(queryInterface<IString>(source, 10)); string) {
            uri = textOf(string.get());
        } else if ((locator = CPtr<IReadStreamLocator>(queryInterface<IReadStreamLocator>(source, 31)))) {
            CPtr<IString> string2(locator->GetLocator());
            uri = textOf(string2.get());
        } else {
            return nullptr;
        }
        if (uri.empty())
            return nullptr;
        auto* file = new CProjectFile(m_state, std::move(text), std::move(uri), locator.get(), size);
        std::lock_guard lock(m_state->mutex);
        file->AddRef();
        m_children.push_back(file);
        return file;
    }
    bool RemoveChild(IProjectNode* node) override {
        std::lock_guard lock(m_state->mutex);
        const auto found = std::find(m_children.begin(), m_children.end(), node);
        if (!node || found == m_children.end())
            return false;
        m_children.erase(found);
        node->Release();
        return true;
    }
    bool SetSourceFolder(IString* uri, int32_t) override {
        std::lock_guard lock(m_state->mutex);
        m_sourceFolder = textOf(uri);
        return true;
    }
    IString* GetSourceFolder() override {
        std::lock_guard lock(m_state->mutex);
        return CEngineString::fromUtf8(m_sourceFolder);
    }

private:
    std::vector<IProjectNode*> m_children;
    std::string m_sourceFolder;
};

class CDataComponent final : public CThreadSafeInterface_Impl<IDataComponent, 59> {
public:
    explicit CDataComponent(PState state) : m_state(state), m_root(new CProjectFolder(state, "", "null:")) {}
    ~CDataComponent() override { m_root->Release(); }

    void ClearKinds() override {
        std::lock_guard lock(m_state->mutex);
        m_kinds.clear();
    }
    bool AddKind(IString* name) override {
        const std::string text = textOf(name);
        if (text.empty())
            return false;
        std::lock_guard lock(m_state->mutex);
        if (std::none_of(m_kinds.begin(), m_kinds.end(),
                         [&](const std::string& kind) { return strcasecmp(kind.c_str(), text.c_str()) == 0; }))
            m_kinds.push_back(text);
        return true;
    }
    IEnum* EnumerateKinds() override {
        std::vector<IInterface*> names;
        {
            std::lock_guard lock(m_state->mutex);
            for (const std::string& kind : m_kinds)
                names.push_back(CEngineString::fromUtf8(kind));
        }
        auto* result = new CVectorEnum(names, 10);
        for (IInterface* name : names)
            name->Release();
        return result;
    }
    IProjectFolderNode* GetRootNode() override {
        m_root->AddRef();
        return m_root;
    }
    IString* GetLabel() override {
        std::lock_guard lock(m_state->mutex);
        return m_label ? CEngineString::fromUtf8(*m_label) : nullptr;
    }
    bool SetLabel(IString* label) override {
        std::lock_guard lock(m_state->mutex);
        m_label = textOf(label);
        return true;
    }

private:
    PState m_state;
    CProjectFolder* m_root;
    std::vector<std::string> m_kinds;
    std::optional<std::string> m_label;
};

class CElTorito final : public CThreadSafeInterface_Impl<IElTorito, 0> {
public:
    explicit CElTorito(PState state) : m_state(std::move(state)) {}
    bool SetBootImage(IString* uri) override {
        std::lock_guard lock(m_state->mutex);
        m_image = uri ? std::optional<std::string>(textOf(uri)) : std::nullopt;
        return true;
    }
    bool SetBootImageType(IString* type) override {
        std::lock_guard lock(m_state->mutex);
        m_type = type ? std::optional<std::string>(textOf(type)) : std::nullopt;
        return true;
    }
    IString* GetBootImage() override {
        std::lock_guard lock(m_state->mutex);
        return m_image ? CEngineString::fromUtf8(*m_image) : nullptr;
    }
    IString* GetBootImageType() override {
        std::lock_guard lock(m_state->mutex);
        return m_type ? CEngineString::fromUtf8(*m_type) : nullptr;
    }

private:
    PState m_state;
    std::optional<std::string> m_image;
    std::optional<std::string> m_type;
};

class CDataProject final : public CThreadSafeInterface_Impl<IDataProject, 89> {
public:
    CDataProject() : m_state(std::make_shared<SProjectState>()), m_component(new CDataComponent(m_state)),
                     m_boot(new CElTorito(m_state)) {}
    ~CDataProject() override {
        m_component->Release();
        m_boot->Release();
    }

    bool QueryInterface(int32_t id, void** out) override {
        if (out && id == 59) {
            *out = GetDataComponent();
            return true;
        }
        if (out && id == 53) {
            *out = static_cast<IDataProject*>(this);
            AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }
    IDataComponent* GetDataComponent() override {
        m_component->AddRef();
        return m_component;
    }
    IString* GetTypeName() override { return CEngineString::fromUtf8("project.datadisc"); }
    IString* GetSubtype() override {
        std::lock_guard lock(m_state->mutex);
        return m_subtype ? CEngineString::fromUtf8(*m_subtype) : nullptr;
    }
    bool SetSubtype(IString* subtype) override {
        std::lock_guard lock(m_state->mutex);
        m_subtype = subtype ? std::optional<std::string>(textOf(subtype)) : std::nullopt;
        return true;
    }
    IInterface* FindProjectEntry(IString* name, int32_t id) override {
        const std::string text = textOf(name);
        IInterface* entry = nullptr;
        if (strcasecmp(text.c_str(), "Data") == 0)
            entry = m_component;
        else if (strcasecmp(text.c_str(), "ElTorito") == 0)
            entry = m_boot;
        if (!entry)
            return nullptr;
        if (id == 0 || (entry == m_component && id == 59)) {
            entry->AddRef();
            return entry;
        }
        return nullptr;
    }
    int64_t GetEstimatedSize() override { return estimateImageSize(this); }
    bool SetResource(IString* name, const void* data, uint32_t length) override {
        const std::string key = textOf(name);
        if (key.empty() || (!data && length))
            return false;
        std::lock_guard lock(m_state->mutex);
        if (!data)
            m_resources.erase(key);
        else
            m_resources[key].assign(static_cast<const char*>(data), static_cast<const char*>(data) + length);
        return true;
    }
    IBuffer* GetResource(IString* name) override {
        std::lock_guard lock(m_state->mutex);
        const auto found = m_resources.find(textOf(name));
        if (found == m_resources.end())
            return nullptr;
        CPtr<IManager> manager(getManager());
        CPtr<IBufferFactory> factory(manager->GetBufferFactory());
        IBuffer* buffer = nullptr;
        if (!factory->Create(&buffer, static_cast<uint32_t>(found->second.size())))
            return nullptr;
        if (!found->second.empty())
            std::memcpy(buffer->GetData(), found->second.data(), found->second.size());
        return buffer;
    }
    IEnum* EnumerateResources() override {
        std::vector<IInterface*> names;
        {
            std::lock_guard lock(m_state->mutex);
            for (const auto& [key, value] : m_resources)
                names.push_back(CEngineString::fromUtf8(key));
        }
        auto* result = new CVectorEnum(names, 10);
        for (IInterface* name : names)
            name->Release();
        return result;
    }
    void SetEngineOption(int32_t option) override {
        std::lock_guard lock(m_state->mutex);
        m_option = option;
    }
    int32_t GetEngineOption() override {
        std::lock_guard lock(m_state->mutex);
        return m_option;
    }

private:
    PState m_state;
    CDataComponent* m_component;
    CElTorito* m_boot;
    std::optional<std::string> m_subtype;
    std::map<std::string, std::string> m_resources;
    int32_t m_option = 0;
};

} // namespace

IDataProject* createDataProject() {
    return new CDataProject();
}

} // namespace ursa::engine
