#include "CPopulate.h"

#include "CEmbeddedBrowser.h"
#include "CEngineCore.h"
#include "CEngineObjects.h"
#include "CStreams.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <dirent.h>
#include <fnmatch.h>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace ursa::engine {

namespace {

constexpr int kMaxDepth = 255;

EngineTime timeOf(const struct timespec& time) {
    return engineTimeOf(time.tv_sec, time.tv_nsec);
}

void setNodeTimes(IProjectNode* node, const struct stat& info) {
    const EngineTime write = timeOf(info.st_mtim);
    const EngineTime access = timeOf(info.st_atim);
    const EngineTime change = timeOf(info.st_ctim);
    node->SetTime(eTimeLastWrite, &write);
    node->SetTime(eTimeLastAccess, &access);
    node->SetTime(eTimeCreation, &change);
}

std::string fileUriOf(const std::string& path) {
    return "file://" + escapeUriText(path);
}

// The child of a project folder with that name, referenced, or null.
IProjectNode* childNamed(IProjectFolderNode* folder, const std::string& name) {
    CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
    while (children && children->HasMore()) {
        CPtr<IProjectNode> child(static_cast<IProjectNode*>(children->Next(60)));
        if (!child)
            continue;
        CPtr<IString> childName(child->GetName());
        if (textOf(childName.get()) == name)
            return child.detach();
    }
    return nullptr;
}

// Names to nodes (41); keys compare by their text.
class CNameMap final : public CThreadSafeInterface_Impl<IStringToInterfaceMap, 41> {
public:
    ~CNameMap() override {
        for (auto& [key, value] : m_values)
            if (value)
                value->Release();
    }
    void Set(IString* key, IInterface* value) override {
        if (!key)
            return;
        if (value)
            value->AddRef();
        std::lock_guard lock(m_mutex);
        IInterface*& slot = m_values[textOf(key)];
        if (slot)
            slot->Release();
        slot = value;
    }
    IInterface* Get(IString* key, int32_t id) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_values.find(textOf(key));
        return found == m_values.end() ? nullptr : queryInterface<IInterface>(found->second, id);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, IInterface*> m_values;
};

void setTimes(INode* node, const struct stat& info) {
    const EngineTime write = timeOf(info.st_mtim);
    const EngineTime access = timeOf(info.st_atim);
    const EngineTime change = timeOf(info.st_ctim);
    node->SetTime(eTimeLastWrite, &write);
    node->SetTime(eTimeLastAccess, &access);
    node->SetTime(eTimeCreation, &change);
}

struct SEntry {
    std::string name;
    struct stat info {};
    bool statted = false;
    bool folder = false;
    bool link = false;
};

std::vector<SEntry> readFolder(const std::string& path) {
    std::vector<SEntry> entries;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return entries;
    while (dirent* entry = ::readdir(dir)) {
        SEntry item;
        item.name = entry->d_name;
        if (item.name == "." || item.name == "..")
            continue;
        struct stat link {};
        item.statted = ::stat((path + "/" + item.name).c_str(), &item.info) == 0;
        item.link = ::lstat((path + "/" + item.name).c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        item.folder = item.statted && S_ISDIR(item.info.st_mode);
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.name < b.name; });
    return entries;
}

class CPopulateDirectory final : public CThreadSafeInterface_Impl<IPopulateDirectory, 36> {
public:
    INode* CreateFileNode(INodeSource* source, IDirectory* target, IPopulateDirectoryFeedback*, IString* name) override {
        if (!source || !target)
            return nullptr;
        CPtr<IString> uri(source->GetUri());
        CPtr<IReadStreamLocator> data(new CDataSource(textOf(uri.get())));
        return target->AddFile(name, data.get());
    }

    uint16_t PopulateFromFolder(IString* sourcePath, IDirectory* target, uint32_t flags,
                                IPopulateDirectoryFeedback* feedback, INodeSourceFactory*, bool reportProgress) override {
        std::string source = textOf(sourcePath);
        if (auto local = localPathOfFileUri(source))
            source = *local;
        CPtr<IProjectFolderNode> folder(queryInterface<IProjectFolderNode>(target, 61));
        CPtr<IDirectory> directory(folder ? nullptr : queryInterface<IDirectory>(target, 15));
        if (source.empty() || (!folder && !directory)) {
            setLastError(-43);
            return ePopulateFailed;
        }
        if (feedback)
            feedback->OnStart();
        const uint16_t result = folder ? populate(source, folder.get(), flags, feedback)
                                       : populateDirectory(source, directory.get(), flags, feedback,
                                                           feedback && reportProgress);
        if (feedback)
            feedback->OnEnd();
        return result;
    }
    uint16_t CopyTree(IDirectory* source, IDirectory* target, uint32_t flags,
                      IPopulateDirectoryFeedback* feedback) override {
        if (feedback)
            feedback->OnStart();
        const uint16_t result = copy(source, target, flags, feedback, 0);
        if (feedback)
            feedback->OnEnd();
        return result;
    }
    IStringToInterfaceMap* BuildNameMap(IDirectory* directory) override {
        auto* map = new CNameMap();
        CPtr<IEnum> children(directory ? directory->Enumerate(eEnumAll) : nullptr);
        while (children && children->HasMore()) {
            CPtr<INode> child(static_cast<INode*>(children->Next(16)));
            CPtr<IString> name(child ? child->GetName() : nullptr);
            if (name)
                map->Set(name.get(), child.get());
        }
        return map;
    }
    // A clash: folders merge into the present one; a file replaces the present node unless
    // the feedback refuses, in which case the new node goes and the answer is "failed".
    uint16_t InsertNode(IDirectory* parent, INode** node, IStringToInterfaceMap* nameMap,
                        IPopulateDirectoryFeedback* feedback) override {
        if (!node || !*node || !nameMap || !parent)
            return ePopulateFailed;
        CPtr<IString> name((*node)->GetName());
        CPtr<INode> existing(static_cast<INode*>(nameMap->Get(name.get(), 16)));
        uint16_t result = ePopulateDone;
        if (existing && existing.get() != *node) {
            const bool existingFolder = static_cast<bool>(existing.query<IDirectory>(15));
            CPtr<IDirectory> newFolder(queryInterface<IDirectory>(*node, 15));
            const bool bothFolders = existingFolder && newFolder;
            bool replace = true;
            if (feedback)
                replace = feedback->ConfirmReplace(existing.get(), bothFolders ? existing.get() : *node);
            if (!replace || bothFolders) {
                parent->RemoveNode(*node);
                (*node)->Release();
                *node = existing.detach();
                result = replace ? ePopulateDone : ePopulateFailed;
            } else {
                parent->RemoveNode(existing.get());
            }
        }
        nameMap->Set(name.get(), *node);
        return result;
    }

private:
    uint16_t populateDirectory(std::string source, IDirectory* root, uint32_t flags, IPopulateDirectoryFeedback* feedback,
                               bool asking) {
        struct SWork {
            CPtr<IDirectory> target;
            std::string path;
            bool self;
        };
        std::deque<SWork> queue;
        // The last part of the source is a folder's pattern when it holds a wildcard; the
        // pattern applies at every level, "*.*" takes every name.
        const size_t slash = source.rfind('/');
        std::string wildcard = source.substr(slash == std::string::npos ? 0 : slash + 1);
        const bool pattern = wildcard.find_first_of("*?") != std::string::npos;
        std::string single;
        if (pattern)
            source.erase(slash == std::string::npos ? 0 : slash + 1);
        else
            wildcard.clear();
        if (wildcard == "*.*" || wildcard == "*")
            wildcard.clear();
        while (source.size() > 1 && source.back() == '/')
            source.pop_back();
        if (!pattern) {
            // One file or one folder, added under its own name.
            single = source.substr(source.rfind('/') + 1);
            source = source.substr(0, source.rfind('/'));
            if (source.empty())
                source = "/";
        }
        queue.push_back({CPtr<IDirectory>::share(root), source, (flags & ePopulateAsSubfolder) && pattern});
        std::set<std::pair<dev_t, ino_t>> visited;
        bool failed = false, cancelled = false, stopped = false;
        bool first = true;
        while (!queue.empty() && !cancelled && !stopped) {
            if (asking && feedback->IsCancelled()) {
                cancelled = true;
                break;
            }
            SWork work = std::move(queue.front());
            queue.pop_front();
            if (asking)
                feedback->OnEnterFolder(work.target.get());
            work.target->Load(3);
            CPtr<IStringToInterfaceMap> nameMap(BuildNameMap(work.target.get()));
            std::vector<SEntry> entries;
            if (work.self || (first && !single.empty())) {
                SEntry self;
                self.name = work.self ? work.path.substr(work.path.rfind('/') + 1) : single;
                const std::string path = work.self ? work.path : work.path + "/" + single;
                self.statted = ::stat(path.c_str(), &self.info) == 0;
                self.folder = self.statted && S_ISDIR(self.info.st_mode);
                if (self.statted)
                    entries.push_back(std::move(self));
                else
                    failed = true;
            } else {
                entries = readFolder(work.path);
                if (!wildcard.empty())
                    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                                 [&](const SEntry& entry) {
                                                     return fnmatch(wildcard.c_str(), entry.name.c_str(), FNM_CASEFOLD) != 0;
                                                 }),
                                  entries.end());
            }
            const std::string base = work.self ? work.path.substr(0, work.path.rfind('/')) : work.path;
            first = false;
            for (SEntry& entry : entries) {
                if (asking && feedback->IsCancelled()) {
                    cancelled = true;
                    break;
                }
                const std::string path = (base == "/" ? "" : base) + "/" + entry.name;
                CPtr<IString> name(CEngineString::fromUtf8(entry.name));
                if (entry.folder) {
                    // A linked folder could lead back up the tree; it is not followed.
                    if ((flags & ePopulateNoFolders) || entry.link)
                        continue;
                    CPtr<IDirectory> created(work.target->AddDirectory(name.get()));
                    if (!created)
                        continue;
                    setTimes(created.get(), entry.info);
                    if (flags & ePopulateMark)
                        created->SetMark(true);
                    INode* node = created.query<INode>(16).detach();
                    const uint16_t answer = InsertNode(work.target.get(), &node, nameMap.get(), feedback);
                    CPtr<INode> inserted(node);
                    if (answer != ePopulateDone || !visited.insert({entry.info.st_dev, entry.info.st_ino}).second)
                        continue;
                    CPtr<IDirectory> next = inserted.query<IDirectory>(15);
                    if (next)
                        queue.push_back({next, path, false});
                } else if (entry.statted && S_ISREG(entry.info.st_mode)) {
                    if (feedback) {
                        CPtr<IString> full(CEngineString::fromUtf8(path));
                        if (feedback->SkipFile(full.get()))
                            continue;
                    }
                    CPtr<IReadStreamLocator> data(new CDataSource(fileUriOf(path)));
                    INode* node = work.target->AddFile(name.get(), data.get());
                    if (!node) {
                        failed = true;
                        continue;
                    }
                    setTimes(node, entry.info);
                    if (flags & ePopulateMark)
                        node->SetMark(true);
                    const uint16_t answer = InsertNode(work.target.get(), &node, nameMap.get(), feedback);
                    CPtr<INode> inserted(node);
                    if (answer != ePopulateDone && feedback && feedback->IsCancelled())
                        stopped = true;
                    if (stopped)
                        break;
                }
            }
            work.target->Unload();
        }
        for (SWork& work : queue)
            work.target->Unload();
        if (stopped)
            return ePopulateStopped;
        return cancelled || failed ? ePopulateFailed : ePopulateDone;
    }

    uint16_t copy(IDirectory* source, IDirectory* target, uint32_t flags, IPopulateDirectoryFeedback* feedback,
                  int depth) {
        if (!source || !target || depth > kMaxDepth || !source->Load(3))
            return ePopulateFailed;
        CPtr<IStringToInterfaceMap> nameMap(BuildNameMap(target));
        CPtr<IEnum> children(source->Enumerate(eEnumAll));
        uint16_t result = ePopulateDone;
        while (children && children->HasMore() && result != ePopulateStopped) {
            if (feedback && feedback->IsCancelled()) {
                result = ePopulateStopped;
                break;
            }
            CPtr<INode> child(static_cast<INode*>(children->Next(16)));
            if (!child)
                continue;
            CPtr<IString> name(child->GetName());
            if (CPtr<IDirectory> folder = child.query<IDirectory>(15)) {
                if (flags & ePopulateNoFolders)
                    continue;
                CPtr<IDirectory> created(target->AddDirectory(name.get()));
                if (!created)
                    continue;
                INode* node = created.query<INode>(16).detach();
                InsertNode(target, &node, nameMap.get(), feedback);
                CPtr<INode> inserted(node);
                CPtr<IDirectory> next = inserted.query<IDirectory>(15);
                if (next && copy(folder.get(), next.get(), flags, feedback, depth + 1) == ePopulateStopped)
                    result = ePopulateStopped;
            } else if (CPtr<IFile> file = child.query<IFile>(17)) {
                INode* node = target->AddCopyOf(file.get());
                if (!node)
                    continue;
                InsertNode(target, &node, nameMap.get(), feedback);
                CPtr<INode> inserted(node);
            }
        }
        source->Unload();
        return result;
    }

    struct SWork {
        std::string path;
        CPtr<IProjectFolderNode> target;
        int depth;
    };

    uint16_t populate(std::string source, IProjectFolderNode* root, uint32_t flags,
                      IPopulateDirectoryFeedback* feedback) {
        std::deque<SWork> queue;
        const bool pattern = source.size() >= 3 && source.compare(source.size() - 3, 3, "*.*") == 0;
        if (!pattern) {
            // One file, or one folder taken whole.
            while (source.size() > 1 && source.back() == '/')
                source.pop_back();
            struct stat info {};
            if (::stat(source.c_str(), &info) != 0) {
                setLastError(-43);
                return ePopulateFailed;
            }
            const std::string name = source.substr(source.rfind('/') + 1);
            if (S_ISDIR(info.st_mode)) {
                CPtr<IProjectFolderNode> sub(addFolder(root, name, source, info));
                if (!sub)
                    return ePopulateFailed;
                queue.push_back({source, sub, 1});
            } else if (!addFile(root, name, source, info, feedback)) {
                return ePopulateFailed;
            }
        } else {
            source.erase(source.size() - 3);
            while (source.size() > 1 && source.back() == '/')
                source.pop_back();
            CPtr<IProjectFolderNode> target = CPtr<IProjectFolderNode>::share(root);
            if (flags & ePopulateAsSubfolder) {
                struct stat info {};
                if (::stat(source.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                    return ePopulateFailed;
                target = CPtr<IProjectFolderNode>(addFolder(root, source.substr(source.rfind('/') + 1), source, info));
                if (!target)
                    return ePopulateFailed;
            }
            queue.push_back({source, target, 0});
        }
        // Breadth first: a folder's own entries before those of its subfolders.
        while (!queue.empty()) {
            SWork work = std::move(queue.front());
            queue.pop_front();
            if (feedback && feedback->IsCancelled())
                return ePopulateStopped;
            if (work.depth > kMaxDepth)
                continue;
            std::vector<std::string> names;
            if (DIR* dir = ::opendir(work.path.c_str())) {
                while (dirent* entry = ::readdir(dir))
                    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                        names.push_back(entry->d_name);
                ::closedir(dir);
            } else {
                setLastError(-43);
                return ePopulateFailed;
            }
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                const std::string path = work.path + "/" + name;
                struct stat link {};
                struct stat info {};
                if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &info) != 0)
                    continue;
                if (S_ISDIR(info.st_mode)) {
                    // A linked folder could lead back up the tree; it is not followed.
                    if (S_ISLNK(link.st_mode) || (flags & ePopulateNoFolders))
                        continue;
                    CPtr<IProjectFolderNode> sub(addFolder(work.target.get(), name, path, info));
                    if (sub)
                        queue.push_back({path, sub, work.depth + 1});
                } else if (S_ISREG(info.st_mode)) {
                    if (feedback) {
                        CPtr<IString> full(CEngineString::fromUtf8(path));
                        if (feedback->SkipFile(full.get()))
                            continue;
                    }
                    addFile(work.target.get(), name, path, info, feedback);
                }
            }
        }
        return ePopulateDone;
    }

    // Folders of the same name merge.
    IProjectFolderNode* addFolder(IProjectFolderNode* parent, const std::string& name, const std::string& path,
                                  const struct stat& info) {
        CPtr<IProjectNode> existing(childNamed(parent, name));
        if (existing) {
            if (existing->GetKind() == eNodeKindFolder)
                return queryInterface<IProjectFolderNode>(existing.get(), 61);
            parent->RemoveChild(existing.get());
        }
        CPtr<IString> text(CEngineString::fromUtf8(name));
        CPtr<IString> uri(CEngineString::fromUtf8(fileUriOf(path) + "/"));
        IProjectFolderNode* folder = parent->CreateFolderNode(text.get(), text.get(), uri.get());
        if (folder) {
            folder->SetSourceFolder(uri.get(), 0);
            setNodeTimes(folder, info);
        }
        return folder;
    }

    // Files replace one of the same name. Project nodes are no volume nodes, so the
    // feedback is not asked here; directories of volumes ask it.
    bool addFile(IProjectFolderNode* parent, const std::string& name, const std::string& path, const struct stat& info,
                 IPopulateDirectoryFeedback*) {
        CPtr<IProjectNode> existing(childNamed(parent, name));
        if (existing)
            parent->RemoveChild(existing.get());
        CPtr<IString> text(CEngineString::fromUtf8(name));
        CPtr<IString> uri(CEngineString::fromUtf8(fileUriOf(path)));
        CPtr<IProjectFileNode> file(parent->CreateFileNode(text.get(), text.get(), uri.get(), info.st_size));
        if (!file)
            return false;
        setNodeTimes(file.get(), info);
        return true;
    }
};

} // namespace

IPopulateDirectory* createPopulateDirectory() {
    return new CPopulateDirectory();
}

} // namespace ursa::engine
