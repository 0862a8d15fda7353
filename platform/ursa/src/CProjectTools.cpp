#include "CProjectTools.h"

#include "CEmbeddedBrowser.h"
#include "CEngineCore.h"
#include "CEngineObjects.h"

#include <mutex>
#include <vector>

namespace ursa::engine {

namespace {

constexpr int kMaxDepth = 255;

IProjectNode* childNamed(IProjectFolderNode* folder, const std::string& name) {
    CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
    while (children && children->HasMore()) {
        CPtr<IProjectNode> child(static_cast<IProjectNode*>(children->Next(60)));
        CPtr<IString> childName(child ? child->GetName() : nullptr);
        if (child && textOf(childName.get()) == name)
            return child.detach();
    }
    return nullptr;
}

class CFolderPopulator final : public CThreadSafeInterface_Impl<IFolderPopulator, 0> {
public:
    explicit CFolderPopulator(INameConverter* converter) : m_converter(CPtr<INameConverter>::share(converter)) {}

    bool Populate(IProjectFolderNode* target, IEntryLister* lister, uint32_t flags,
                  IFolderPopulatorCallback* callback) override {
        if (!target || !lister)
            return false;
        if (callback)
            callback->OnStart();
        const bool result = fill(target, lister, flags, callback, 0);
        if (callback)
            callback->OnEnd();
        return result;
    }
    IProjectNode* AddEntry(IProjectFolderNode* target, IEntryNode* entry, IString* name, int32_t depth,
                           uint32_t flags) override {
        if (!target || !entry)
            return nullptr;
        CPtr<IString> own(entry->GetName());
        IProjectNode* node = add(target, entry, name ? textOf(name) : convert(textOf(own.get())), flags, nullptr);
        if (node && depth != 0 && entry->IsFolder()) {
            CPtr<IProjectFolderNode> folder(queryInterface<IProjectFolderNode>(node, 61));
            CPtr<IEmbeddedBrowser> browser(createEmbeddedBrowser());
            CPtr<IString> uri(entry->GetUri());
            CPtr<IString> search(CEngineString::fromUtf8(textOf(uri.get()) + "*.*"));
            CPtr<IEntryLister> lister(browser->OpenLister(search.get()));
            if (folder && lister)
                fill(folder.get(), lister.get(), flags | eFolderPopulatorRecurse, nullptr, 1);
        }
        return node;
    }

private:
    std::string convert(const std::string& name) {
        if (!m_converter)
            return name;
        CPtr<IString> text(CEngineString::fromUtf8(name));
        CPtr<IString> converted(m_converter->ConvertName(text.get(), 0, 0));
        return converted ? textOf(converted.get()) : name;
    }

    // The node for an entry in `target`: folders merge with a folder of the same name;
    // a file replaces a node of the same name with the replace flag or when the callback
    // agrees, else the present node stays.
    IProjectNode* add(IProjectFolderNode* target, IEntryNode* entry, const std::string& name, uint32_t flags,
                      IFolderPopulatorCallback* callback) {
        CPtr<IProjectNode> existing(childNamed(target, name));
        const bool folder = entry->IsFolder();
        if (existing) {
            if (folder && existing->GetKind() == eNodeKindFolder)
                return existing.detach();
            const bool replace = (flags & eFolderPopulatorReplace) || (callback && callback->ConfirmReplace(existing.get(), entry));
            if (!replace)
                return nullptr;
            target->RemoveChild(existing.get());
        }
        CPtr<IString> text(CEngineString::fromUtf8(name));
        CPtr<IString> uri(entry->GetUri());
        CPtr<IProjectNode> node;
        if (folder)
            node = CPtr<IProjectNode>(target->CreateFolderNode(text.get(), text.get(), uri.get()));
        else
            node = CPtr<IProjectNode>(target->CreateFileNode(text.get(), text.get(), uri.get(), entry->GetSize()));
        if (!node)
            return nullptr;
        for (int32_t kind = 0; kind < 3; ++kind) {
            EngineTime time;
            if (entry->GetTime(&time, kind))
                node->SetTime(kind, &time);
        }
        return node.detach();
    }

    bool fill(IProjectFolderNode* target, IEntryLister* lister, uint32_t flags, IFolderPopulatorCallback* callback,
              int depth) {
        if (depth > kMaxDepth || !lister->Start())
            return false;
        if (callback)
            callback->OnEnterFolder(target);
        bool good = true;
        int64_t done = 0;
        while (good && lister->Next()) {
            if (callback && callback->IsCancelled()) {
                good = false;
                break;
            }
            CPtr<IEntryNode> entry(lister->GetEntryNode());
            if (!entry)
                continue;
            CPtr<IString> name(entry->GetName());
            CPtr<IProjectNode> node(add(target, entry.get(), convert(textOf(name.get())), flags, callback));
            if (!node)
                continue;
            if (callback)
                callback->OnNodeAdded(target, node.get(), ++done, -1);
            if (entry->IsFolder() && (flags & eFolderPopulatorRecurse)) {
                CPtr<IProjectFolderNode> folder(queryInterface<IProjectFolderNode>(node.get(), 61));
                CPtr<IEntryLister> sub(lister->GetSubLister());
                if (folder && sub)
                    good = fill(folder.get(), sub.get(), flags, callback, depth + 1);
            }
        }
        lister->End();
        return good;
    }

    CPtr<INameConverter> m_converter;
};

class CSearchDirectory final : public CThreadSafeInterface_Impl<ISearchDirectory, 0> {
public:
    IProjectFolderNode* Find(IProjectFolderNode* root, IString* path, int32_t create) override {
        if (!root)
            return nullptr;
        CPtr<IProjectFolderNode> folder = CPtr<IProjectFolderNode>::share(root);
        const std::string text = textOf(path);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of("/\\", start);
            if (end == std::string::npos)
                end = text.size();
            const std::string name = text.substr(start, end - start);
            start = end + 1;
            if (name.empty() || name == ".")
                continue;
            if (name == "..")
                return nullptr;
            CPtr<IProjectNode> child(childNamed(folder.get(), name));
            if (child && child->GetKind() == eNodeKindFolder) {
                folder = CPtr<IProjectFolderNode>(queryInterface<IProjectFolderNode>(child.get(), 61));
            } else if (!child && create == 1) {
                CPtr<IString> string(CEngineString::fromUtf8(name));
                folder = CPtr<IProjectFolderNode>(folder->CreateFolderNode(string.get(), string.get(), nullptr));
            } else {
                return nullptr;
            }
            if (!folder)
                return nullptr;
        }
        return folder.detach();
    }
};

class CNodeSourceChecker final : public CThreadSafeInterface_Impl<INodeSourceChecker, 118> {
public:
    int32_t Check(IDataProject* project, int32_t, INodeSourceCheckerCallback* callback) override {
        if (!project)
            return -1;
        CPtr<IDataComponent> data(project->GetDataComponent());
        CPtr<IProjectFolderNode> root(data ? data->GetRootNode() : nullptr);
        if (!root)
            return -1;
        if (callback)
            callback->OnStart();
        int32_t missing = 0;
        const bool finished = walk(root.get(), callback, &missing, 0);
        if (callback)
            callback->OnEnd();
        return finished ? missing : -1;
    }

private:
    bool walk(IProjectFolderNode* folder, INodeSourceCheckerCallback* callback, int32_t* missing, int depth) {
        if (depth > kMaxDepth)
            return true;
        if (callback)
            callback->OnEnterFolder(folder);
        CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
        std::vector<CPtr<IProjectNode>> nodes;
        while (children && children->HasMore())
            nodes.emplace_back(static_cast<IProjectNode*>(children->Next(60)));
        for (const CPtr<IProjectNode>& node : nodes) {
            if (!node)
                continue;
            if (callback && callback->IsCancelled())
                return false;
            if (node->GetKind() == eNodeKindFolder) {
                CPtr<IProjectFolderNode> sub(queryInterface<IProjectFolderNode>(node.get(), 61));
                if (sub && !walk(sub.get(), callback, missing, depth + 1))
                    return false;
                continue;
            }
            CPtr<IProjectFileNode> file(queryInterface<IProjectFileNode>(node.get(), 63));
            CPtr<IReadStreamLocator> source(file ? file->GetDataSource() : nullptr);
            const bool gone = !source || source->GetDataSize(nullptr) < 0;
            if (callback)
                callback->OnNodeChecked(node.get(), 0, 0, gone ? 1 : 0);
            if (!gone)
                continue;
            ++*missing;
            CPtr<IString> uri(node->GetSourceUri());
            if (callback && callback->ConfirmRemove(node.get(), uri.get()))
                folder->RemoveChild(node.get());
        }
        return true;
    }
};

class CFilesystemCopy final : public CThreadSafeInterface_Impl<IFilesystemCopy, 0> {
public:
    bool Configure(IDataProject* project, IString* sourceUri, IPopulateDirectoryFeedback* feedback) override {
        std::lock_guard lock(m_mutex);
        m_project = CPtr<IDataProject>::share(project);
        m_source = textOf(sourceUri);
        m_feedback = CPtr<IPopulateDirectoryFeedback>::share(feedback);
        return project && parseEmbeddedUri(m_source).has_value();
    }
    bool Run(int32_t) override {
        std::lock_guard lock(m_mutex);
        if (!m_project) {
            setLastError(-43);
            return false;
        }
        std::string search = m_source;
        if (search.empty() || search.back() != '/')
            search += '/';
        CPtr<IEmbeddedBrowser> browser(createEmbeddedBrowser());
        CPtr<IString> uri(CEngineString::fromUtf8(search + "*.*"));
        CPtr<IEntryLister> lister(browser->OpenLister(uri.get()));
        if (!lister) {
            setLastError(-43);
            return false;
        }
        CPtr<IDataComponent> data(m_project->GetDataComponent());
        CPtr<IProjectFolderNode> root(data->GetRootNode());
        if (m_feedback)
            m_feedback->OnStart();
        CPtr<CFolderPopulator> populator(new CFolderPopulator(nullptr));
        const bool result = populator->Populate(root.get(), lister.get(), eFolderPopulatorRecurse | eFolderPopulatorReplace, nullptr);
        if (m_feedback)
            m_feedback->OnEnd();
        return result;
    }

private:
    std::mutex m_mutex;
    CPtr<IDataProject> m_project;
    std::string m_source;
    CPtr<IPopulateDirectoryFeedback> m_feedback;
};

class CFilesystemFactory final : public CThreadSafeInterface_Impl<IFilesystemFactory, 94> {
public:
    IEntryNode* OpenFolder(IString* uri, bool* unusable) override {
        CPtr<IEmbeddedBrowser> browser(createEmbeddedBrowser());
        CPtr<IEntryNode> node(browser->OpenNode(uri));
        const bool usable = node && node->IsFolder();
        if (unusable)
            *unusable = !usable;
        return usable ? node.detach() : nullptr;
    }
    void SetEnumerator(IInterface* enumerator) override {
        std::lock_guard lock(m_mutex);
        m_enumerator = CPtr<IInterface>::share(enumerator);
    }

private:
    std::mutex m_mutex;
    CPtr<IInterface> m_enumerator;
};

} // namespace

IFolderPopulator* createFolderPopulator(INameConverter* converter) {
    return new CFolderPopulator(converter);
}
ISearchDirectory* createSearchDirectory() {
    return new CSearchDirectory();
}
INodeSourceChecker* createNodeSourceChecker() {
    return new CNodeSourceChecker();
}
IFilesystemCopy* createFilesystemCopy() {
    return new CFilesystemCopy();
}
IFilesystemFactory* createFilesystemFactory() {
    return new CFilesystemFactory();
}

} // namespace ursa::engine
