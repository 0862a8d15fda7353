#include "CPopulate.h"

#include "CEmbeddedBrowser.h"
#include "CEngineCore.h"
#include "CEngineObjects.h"
#include "CStreams.h"

#include <algorithm>
#include <deque>
#include <dirent.h>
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

class CPopulateDirectory final : public CThreadSafeInterface_Impl<IPopulateDirectory, 36> {
public:
    INode* CreateFileNode(INodeSource*, IDirectory*, IPopulateDirectoryFeedback*, IString*) override { return nullptr; }

    uint16_t PopulateFromFolder(IString* sourcePath, IDirectory* target, uint32_t flags,
                                IPopulateDirectoryFeedback* feedback, INodeSourceFactory*, bool) override {
        std::string source = textOf(sourcePath);
        if (auto local = localPathOfFileUri(source))
            source = *local;
        CPtr<IProjectFolderNode> folder(queryInterface<IProjectFolderNode>(target, 61));
        if (source.empty() || !folder) {
            setLastError(-43);
            return ePopulateFailed;
        }
        if (feedback)
            feedback->OnStart();
        const uint16_t result = populate(source, folder.get(), flags, feedback);
        if (feedback)
            feedback->OnEnd();
        return result;
    }
    uint16_t CopyTree(IDirectory*, IDirectory*, uint32_t, IPopulateDirectoryFeedback*) override {
        setLastError(-67);
        return ePopulateFailed;
    }
    IStringToInterfaceMap* BuildNameMap(IDirectory*) override { return nullptr; }
    uint16_t InsertNode(IDirectory*, INode**, IStringToInterfaceMap*, IPopulateDirectoryFeedback*) override {
        return ePopulateFailed;
    }

private:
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

    // Files replace one of the same name unless the feedback refuses.
    bool addFile(IProjectFolderNode* parent, const std::string& name, const std::string& path, const struct stat& info,
                 IPopulateDirectoryFeedback* feedback) {
        CPtr<IProjectNode> existing(childNamed(parent, name));
        if (existing) {
            if (feedback && !feedback->ConfirmReplace(nullptr, nullptr))
                return true;
            parent->RemoveChild(existing.get());
        }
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
