#include "engineobjects/CPopulateDirectory_Impl.h"

#include "engineobjects/CStringToInterfaceMap_Impl.h"
#include "engineobjects/engineSupport.h"
#include "engineobjects/utcToLocalNanoseconds.h"
#include "ursa/ids.h"

#include <algorithm>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>
#include <vector>

using ursa::CPtr;

namespace {

constexpr uint64_t kNanoseconds = 1000000000;
constexpr int64_t kSeconds1601To1970 = 11644473600;

// A folder waiting to be read.
struct SWorkItem {
    CPtr<ursa::IDirectory> target;
    CPtr<ursa::INodeSource> source;
    std::string path; // ends with "/"
};

struct SEntry {
    std::string name;
    bool folder = false;
    bool statted = false;
    struct statx info {};
};

// The entry's facts, following links; a link that leads nowhere is taken as it is.
bool statEntry(const std::string& path, struct statx& info) {
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &info) == 0)
        return true;
    return statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &info) == 0;
}

// Whether a name matches the search pattern: "*.*" matches every name; other patterns
// are shell patterns without case, "[" standing for itself as it does for the search of
// the system the pattern comes from.
bool matches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    std::string escaped;
    for (char c : pattern)
        escaped += c == '[' ? std::string("[[]") : std::string(1, c);
    return fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

ursa::EngineTime engineTime(const struct statx_timestamp& stamp) {
    ursa::EngineTime time;
    const int64_t since1601 = stamp.tv_sec + kSeconds1601To1970;
    time.instant = since1601 < 0 ? 0 : static_cast<uint64_t>(since1601) * kNanoseconds + stamp.tv_nsec;
    time.offset = static_cast<int64_t>(utcToLocalNanoseconds(time.instant, false) - time.instant);
    return time;
}

// Creation (birth time where the file system keeps one, else the last write), last write
// and last access, in that order.
void setTimes(ursa::INode* node, const struct statx& info) {
    const ursa::EngineTime creation = engineTime((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
    const ursa::EngineTime write = engineTime(info.stx_mtime);
    const ursa::EngineTime access = engineTime(info.stx_atime);
    node->SetTime(ursa::eTimeCreation, &creation);
    node->SetTime(ursa::eTimeLastWrite, &write);
    node->SetTime(ursa::eTimeLastAccess, &access);
}

std::string lastComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The entries of a folder, sorted by name so runs are repeatable; none when it cannot be
// read.
std::vector<SEntry> readFolder(const std::string& path, const std::string& pattern) {
    std::vector<SEntry> entries;
    DIR* folder = opendir(path.c_str());
    if (!folder)
        return entries;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !matches(pattern, name))
            continue;
        SEntry item;
        item.name = name;
        item.statted = statEntry(path + name, item.info);
        item.folder = item.statted && S_ISDIR(item.info.stx_mode);
        entries.push_back(std::move(item));
    }
    closedir(folder);
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace

CPopulateDirectory_Impl::CPopulateDirectory_Impl(ursa::IManager* manager) : m_manager(manager) {
    if (m_manager)
        m_manager->AddRef();
}

CPopulateDirectory_Impl::~CPopulateDirectory_Impl() {
    if (m_manager)
        m_manager->Release();
}

ursa::INode* CPopulateDirectory_Impl::CreateFileNode(ursa::INodeSource* source, ursa::IDirectory* target,
                                                     ursa::IPopulateDirectoryFeedback*, ursa::IString* name) {
    if (!m_manager || !target)
        return nullptr;
    CPtr<ursa::IReadStreamLocator> data(m_manager->CreateFileSource(source, 0));
    if (!data)
        return nullptr;
    return target->AddFile(name, data.get());
}

uint16_t CPopulateDirectory_Impl::PopulateFromFolder(ursa::IString* sourcePath, ursa::IDirectory* target,
                                                     uint32_t flags, ursa::IPopulateDirectoryFeedback* feedback,
                                                     ursa::INodeSourceFactory* sourceFactory, bool reportProgress) {
    if (!target)
        return ursa::ePopulateFailed;
    if (feedback)
        feedback->OnStart();
    const bool asking = feedback && reportProgress;

    const std::u16string wide = sourcePath && sourcePath->GetWideText() ? sourcePath->GetWideText() : u"";
    std::u16string drive, folder, name, extension;
    splitPath(wide.c_str(), &drive, &folder, &name, &extension);
    const std::string pattern = wideToNarrow(name + extension);
    std::string folderPath = wideToNarrow(drive + folder);
    // Engine URIs name absolute paths; a relative one is taken from the working folder.
    if (folderPath.empty() || folderPath.front() != '/') {
        std::error_code error;
        folderPath = std::filesystem::absolute(folderPath.empty() ? std::string(".") : folderPath, error).string();
    }
    if (folderPath.empty() || folderPath.back() != '/')
        folderPath += '/';

    // Paths are local: the URI is the path without its leading "/" after "file:///".
    const std::string uriText = composeUri("file", nullptr, nullptr, nullptr, nullptr,
                                           folderPath.c_str() + (folderPath.front() == '/' ? 1 : 0));
    CPtr<ursa::IString> uri(m_manager ? m_manager->CreateString(uriText.c_str(), -1) : nullptr);
    CPtr<ursa::INodeSource> rootSource(sourceFactory ? sourceFactory->CreateNodeSource(uri.get())
                                       : m_manager   ? m_manager->CreateNodeSource(uri.get(), nullptr, 1, 0, 0)
                                                     : nullptr);

    auto sourceOf = [&](const std::string& childName, ursa::INodeSource* parent) {
        CPtr<ursa::IString> text(m_manager->CreateString(childName.c_str(), -1));
        CPtr<ursa::INodeSource> made(m_manager->CreateNodeSource(text.get(), parent, 0, 0, 0));
        if (made && sourceFactory) {
            CPtr<ursa::IString> madeUri(made->GetUri());
            made = CPtr<ursa::INodeSource>(sourceFactory->CreateNodeSource(madeUri.get()));
        }
        return made;
    };

    std::deque<SWorkItem> queue;
    queue.push_back({CPtr<ursa::IDirectory>::share(target), rootSource, folderPath});
    // Every folder is read once per run, so links that lead back end the walk.
    std::set<std::pair<uint64_t, uint64_t>> visited;
    bool cancelled = false;
    bool stopped = false;
    bool failed = !rootSource;
    bool firstPass = true;
    if (struct statx info {}; statEntry(folderPath, info) && !(flags & ursa::ePopulateAsSubfolder))
        visited.insert({static_cast<uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)), static_cast<uint64_t>(info.stx_ino)});

    while (!queue.empty() && rootSource) {
        if (asking && feedback->IsCancelled()) {
            cancelled = true;
            break;
        }
        SWorkItem item = std::move(queue.front());
        queue.pop_front();
        if (asking)
            feedback->OnEnterFolder(item.target.get());
        item.target->Load(3);
        CPtr<ursa::IStringToInterfaceMap> nameMap(BuildNameMap(item.target.get()));

        const bool subfolderPass = firstPass && (flags & ursa::ePopulateAsSubfolder);
        std::vector<SEntry> entries;
        if (subfolderPass) {
            SEntry self;
            self.name = lastComponent(item.path);
            self.statted = statEntry(item.path, self.info);
            self.folder = self.statted && S_ISDIR(self.info.stx_mode);
            if (self.folder)
                entries.push_back(std::move(self));
        } else {
            entries = readFolder(item.path, pattern);
        }
        firstPass = false;

        for (SEntry& entry : entries) {
            if (asking && feedback->IsCancelled()) {
                cancelled = true;
                break;
            }
            CPtr<ursa::IString> entryName(m_manager->CreateString(entry.name.c_str(), -1));
            if (entry.folder) {
                if (flags & ursa::ePopulateNoFolders)
                    continue;
                CPtr<ursa::INodeSource> source =
                    subfolderPass ? item.source : sourceOf(entry.name + "/", item.source.get());
                CPtr<ursa::IDirectory> created(item.target->AddDirectory(entryName.get()));
                if (!created)
                    continue;
                setTimes(created.get(), entry.info);
                if (flags & ursa::ePopulateMark)
                    created->SetMark(true);
                ursa::INode* node = created.query<ursa::INode>(ursa::eIdNode).detach();
                const uint16_t answer = InsertNode(item.target.get(), &node, nameMap.get(), feedback);
                CPtr<ursa::INode> inserted(node);
                if (answer != 0)
                    continue;
                const auto id = std::make_pair(static_cast<uint64_t>(makedev(entry.info.stx_dev_major, entry.info.stx_dev_minor)),
                                               static_cast<uint64_t>(entry.info.stx_ino));
                if (!visited.insert(id).second)
                    continue;
                CPtr<ursa::IDirectory> next = inserted.query<ursa::IDirectory>(ursa::eIdDirectory);
                if (next)
                    queue.push_back({next, source, subfolderPass ? item.path : item.path + entry.name + "/"});
            } else {
                if (feedback) {
                    CPtr<ursa::IString> fullPath(m_manager->CreateString((item.path + entry.name).c_str(), -1));
                    if (feedback->SkipFile(fullPath.get()))
                        continue;
                }
                CPtr<ursa::INodeSource> source = sourceOf(entry.name, item.source.get());
                ursa::INode* node = source ? CreateFileNode(source.get(), item.target.get(), feedback, entryName.get())
                                           : nullptr;
                if (!node) {
                    failed = true;
                    continue;
                }
                if (entry.statted)
                    setTimes(node, entry.info);
                if (flags & ursa::ePopulateMark)
                    node->SetMark(true);
                const uint16_t answer = InsertNode(item.target.get(), &node, nameMap.get(), feedback);
                CPtr<ursa::INode> inserted(node);
                if (answer != 0 && feedback && feedback->IsCancelled()) {
                    stopped = true;
                    break;
                }
            }
        }
        item.target->Unload();
        if (stopped || cancelled)
            break;
    }
    for (SWorkItem& item : queue)
        item.target->Unload();
    queue.clear();
    if (feedback)
        feedback->OnEnd();
    if (stopped)
        return ursa::ePopulateStopped;
    return cancelled || failed ? ursa::ePopulateFailed : ursa::ePopulateDone;
}

ursa::IStringToInterfaceMap* CPopulateDirectory_Impl::BuildNameMap(ursa::IDirectory* directory) {
    auto* map = new CStringToInterfaceMap_Impl();
    if (!directory)
        return map;
    CPtr<ursa::IEnum> children(directory->Enumerate(ursa::eEnumAll));
    while (children && children->HasMore()) {
        CPtr<ursa::INode> child(static_cast<ursa::INode*>(children->Next(ursa::eIdNode)));
        if (!child)
            continue;
        CPtr<ursa::IString> name(child->GetName());
        if (name)
            map->Set(name.get(), child.get());
    }
    return map;
}

uint16_t CPopulateDirectory_Impl::InsertNode(ursa::IDirectory* parent, ursa::INode** node,
                                             ursa::IStringToInterfaceMap* nameMap,
                                             ursa::IPopulateDirectoryFeedback* feedback) {
    if (!node || !*node)
        return ursa::ePopulateFailed;
    CPtr<ursa::IString> name((*node)->GetName());
    return InsertNodeAs(parent, node, name.get(), nameMap, feedback);
}

uint16_t CPopulateDirectory_Impl::InsertNodeAs(ursa::IDirectory* parent, ursa::INode** node, ursa::IString* name,
                                               ursa::IStringToInterfaceMap* nameMap,
                                               ursa::IPopulateDirectoryFeedback* feedback) {
    if (!node || !*node || !name || !nameMap || !parent)
        return ursa::ePopulateFailed;
    CPtr<ursa::INode> existing(static_cast<ursa::INode*>(nameMap->Get(name, ursa::eIdNode)));
    nameMap->Set(name, nullptr);
    uint16_t result = ursa::ePopulateDone;
    if (existing && existing.get() != *node) {
        const bool existingIsFolder = static_cast<bool>(existing.query<ursa::IDirectory>(ursa::eIdDirectory));
        CPtr<ursa::IDirectory> newFolder(ursa::queryInterface<ursa::IDirectory>(*node, ursa::eIdDirectory));
        const bool bothFolders = existingIsFolder && newFolder;
        bool replace = true;
        if (feedback)
            replace = feedback->ConfirmReplace(existing.get(), bothFolders ? existing.get() : *node);
        if (!replace || bothFolders) {
            // The existing node stays: refused, or the two folders merge into it.
            parent->RemoveNode(*node);
            (*node)->Release();
            *node = existing.detach();
            result = replace ? ursa::ePopulateDone : ursa::ePopulateFailed;
        } else {
            parent->RemoveNode(existing.get());
        }
    }
    nameMap->Set(name, *node);
    return result;
}

uint16_t CPopulateDirectory_Impl::CopyTree(ursa::IDirectory* source, ursa::IDirectory* target, uint32_t flags,
                                           ursa::IPopulateDirectoryFeedback* feedback) {
    if (feedback)
        feedback->OnStart();
    if (!source || !target || !source->Load(3)) {
        if (feedback)
            feedback->OnEnd();
        return ursa::ePopulateFailed;
    }
    CPtr<ursa::IStringToInterfaceMap> nameMap(BuildNameMap(target));
    if (feedback) {
        feedback->OnEnterFolder(target);
        if (feedback->IsCancelled()) {
            nameMap.reset();
            source->Unload();
            feedback->OnEnd();
            return ursa::ePopulateFailed;
        }
    }
    auto copyTimesAndMark = [](ursa::INode* from, ursa::INode* to) {
        for (int32_t kind = 0; kind <= 2; ++kind) {
            ursa::EngineTime time;
            if (from->GetTime(&time, kind))
                to->SetTime(kind, &time);
        }
        to->SetMark(from->GetMark());
    };

    uint16_t result = ursa::ePopulateDone;
    CPtr<ursa::IEnum> folders(source->Enumerate(ursa::eEnumFolders));
    while (folders && folders->HasMore()) {
        if (feedback && feedback->IsCancelled()) {
            result = ursa::ePopulateStopped;
            break;
        }
        CPtr<ursa::IDirectory> sub(static_cast<ursa::IDirectory*>(folders->Next(ursa::eIdDirectory)));
        if (!sub)
            continue;
        CPtr<ursa::IString> name(sub->GetName());
        CPtr<ursa::IDirectory> created(target->AddDirectory(name.get()));
        if (!created)
            continue;
        copyTimesAndMark(sub.get(), created.get());
        ursa::INode* node = created.query<ursa::INode>(ursa::eIdNode).detach();
        const uint16_t answer = InsertNode(target, &node, nameMap.get(), feedback);
        CPtr<ursa::INode> inserted(node);
        if (answer == 0 && !(flags & ursa::ePopulateNoFolders)) {
            CPtr<ursa::IDirectory> into = inserted.query<ursa::IDirectory>(ursa::eIdDirectory);
            result = into ? CopyTree(sub.get(), into.get(), flags, feedback) : uint16_t(ursa::ePopulateFailed);
            if (result != 0)
                break;
        }
    }
    CPtr<ursa::IEnum> files(source->Enumerate(ursa::eEnumFiles));
    while (files && files->HasMore()) {
        if (feedback && feedback->IsCancelled()) {
            result = ursa::ePopulateStopped;
            break;
        }
        CPtr<ursa::IFile> file(static_cast<ursa::IFile*>(files->Next(ursa::eIdFile)));
        if (!file)
            continue;
        CPtr<ursa::IFile> created;
        if (flags & ursa::ePopulateCopyData) {
            CPtr<ursa::IString> name(file->GetName());
            CPtr<ursa::IReadStreamLocator> data(file->GetDataSource());
            created = CPtr<ursa::IFile>(target->AddFile(name.get(), data.get()));
            if (created)
                copyTimesAndMark(file.get(), created.get());
        } else {
            created = CPtr<ursa::IFile>(target->AddCopyOf(file.get()));
        }
        if (!created) {
            result = ursa::ePopulateFailed;
            continue;
        }
        ursa::INode* node = created.query<ursa::INode>(ursa::eIdNode).detach();
        result = InsertNode(target, &node, nameMap.get(), feedback);
        CPtr<ursa::INode> inserted(node);
    }
    source->Unload();
    nameMap.reset();
    if (feedback)
        feedback->OnEnd();
    return result;
}
