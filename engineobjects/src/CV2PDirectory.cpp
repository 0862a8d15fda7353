#include "engineobjects/CV2PDirectory.h"

#include "engineobjects/CV2PDirEnum.h"
#include "engineobjects/engineSupport.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

using ursa::CPtr;

namespace {

// "null:", the source of folder nodes made here; made once with the engine's manager.
ursa::IString* nullSource() {
    static ursa::IString* source = [] {
        CPtr<ursa::IManager> manager(GetEngineManager());
        return manager ? manager->CreateString("null:", -1) : nullptr;
    }();
    return source;
}

ursa::IString* wideEngineString(const std::string& text) {
    CPtr<ursa::IManager> manager(GetEngineManager());
    if (!manager)
        return nullptr;
    const std::u16string wide = narrowToWide(text);
    return manager->CreateWideString(wide.c_str(), static_cast<int32_t>(wide.size()));
}

} // namespace

CV2PNode::CV2PNode(CV2PDirectory* parent, ursa::IProjectNode* projectNode)
    : m_parent(parent), m_projectNode(projectNode) {
    if (m_projectNode)
        m_projectNode->AddRef();
}

CV2PNode::~CV2PNode() {
    detach();
}

void CV2PNode::detach() {
    if (m_projectNode)
        std::exchange(m_projectNode, nullptr)->Release();
}

ursa::IDirectory* CV2PNode::nodeParent() {
    if (!m_parent)
        return nullptr;
    m_parent->AddRef();
    return m_parent;
}

ursa::IString* CV2PNode::nodeName() {
    return m_projectNode ? m_projectNode->GetName() : nullptr;
}

int64_t CV2PNode::nodeSize() {
    return m_projectNode ? m_projectNode->GetSize() : 0;
}

bool CV2PNode::nodeGetTime(ursa::EngineTime* out, int32_t kind) {
    if (!m_projectNode)
        return false;
    return m_projectNode->GetTime(out, kind == 0 || kind == 2 ? kind : 1);
}

bool CV2PNode::nodeSetName(ursa::IString* name) {
    return m_projectNode && m_projectNode->SetName(name, name);
}

bool CV2PNode::nodeSetTime(int32_t kind, const ursa::EngineTime* time) {
    if (!m_projectNode || kind < 0 || kind > 2)
        return false;
    return m_projectNode->SetTime(kind, time);
}

ursa::IInterface* CV2PNode::nodeFilesystemObject() {
    CPtr<ursa::IFilesystemObjectCreator> creator(
        ursa::queryInterface<ursa::IFilesystemObjectCreator>(m_projectNode, ursa::eIdFilesystemObjectCreator));
    return creator ? creator->GetFilesystemObject() : nullptr;
}

ursa::IProjectNode* CV2PNode::engineNode() {
    if (m_projectNode)
        m_projectNode->AddRef();
    return m_projectNode;
}

CV2PFile::CV2PFile(CV2PDirectory* parent, ursa::IProjectNode* projectNode) : CV2PNode(parent, projectNode) {}

bool CV2PFile::QueryInterface(int32_t id, void** out) {
    if (!out)
        return false;
    switch (id) {
    case 16:
        *out = static_cast<ursa::INode*>(this);
        break;
    case 103:
        *out = static_cast<ursa::IFilesystemObjectCreator*>(this);
        break;
    case eIdP2VNode:
        *out = static_cast<IP2VNode*>(this);
        break;
    case -1:
        *out = this;
        break;
    default:
        return CInterface_Impl::QueryInterface(id, out);
    }
    AddRef();
    return true;
}

ursa::IReadStreamLocator* CV2PFile::GetDataSource() {
    if (!m_projectNode)
        return nullptr;
    CPtr<ursa::IManager> manager(GetEngineManager());
    CPtr<ursa::IReadStreamCreator> factory = CPtr<ursa::IReadStreamCreator>(
        ursa::queryInterface<ursa::IReadStreamCreator>(manager.get(), ursa::eIdReadStreamCreator));
    if (!factory)
        return nullptr;
    CPtr<ursa::IString> uri(m_projectNode->GetSourceUri());
    return factory->CreateFromPath(uri.get(), 0);
}

bool CV2PFile::IsProjectFile() {
    CPtr<ursa::IInterface> file(ursa::queryInterface<ursa::IInterface>(m_projectNode, ursa::eIdProjectFileNode));
    return static_cast<bool>(file);
}

CV2PDirectory::CV2PDirectory(CV2PDirectory* parent, ursa::IProjectFolderNode* folderNode,
                             ursa::IInterface* readStreamCreator, bool build)
    : CV2PNode(parent ? parent : this, folderNode), m_folderNode(folderNode), m_readStreamCreator(readStreamCreator) {
    if (m_folderNode)
        m_folderNode->AddRef();
    if (m_readStreamCreator)
        m_readStreamCreator->AddRef();
    nullSource();
    if (build)
        buildTree();
}

CV2PDirectory::~CV2PDirectory() {
    if (m_readStreamCreator)
        m_readStreamCreator->Release();
    for (CV2PNode* child : m_children) {
        child->detach();
        child->orphan();
        child->asNode()->Release();
    }
    if (m_folderNode)
        m_folderNode->Release();
}

bool CV2PDirectory::QueryInterface(int32_t id, void** out) {
    if (!out)
        return false;
    if (id == 16) {
        *out = static_cast<ursa::INode*>(this);
    } else if (id == eIdP2VNode) {
        *out = static_cast<IP2VNode*>(this);
    } else {
        return CInterface_Impl::QueryInterface(id, out);
    }
    AddRef();
    return true;
}

void CV2PDirectory::setSourceFolderFrom(ursa::IProjectNode* node) {
    CPtr<ursa::IString> uri(node->GetSourceUri());
    std::string text = uri ? uri->GetText() : "";
    const size_t slash = text.rfind('/');
    if (slash != std::string::npos)
        text.erase(slash + 1);
    CPtr<ursa::IString> folder(wideEngineString(text));
    if (folder && m_folderNode)
        m_folderNode->SetSourceFolder(folder.get(), 0);
}

CV2PFile* CV2PDirectory::appendFile(ursa::IProjectNode* node, bool setSourceFolder) {
    auto* file = new CV2PFile(this, node);
    m_children.push_back(file);
    if (setSourceFolder && m_fileCount == 0)
        setSourceFolderFrom(node);
    ++m_fileCount;
    return file;
}

void CV2PDirectory::buildTree() {
    std::deque<CV2PDirectory*> queue{this};
    while (!queue.empty()) {
        CV2PDirectory* directory = queue.front();
        queue.pop_front();
        if (!directory->m_folderNode)
            continue;
        CPtr<ursa::IEnum> children(directory->m_folderNode->EnumerateChildren(ursa::eEnumProjectNodes));
        while (children && children->HasMore()) {
            CPtr<ursa::IProjectNode> child(static_cast<ursa::IProjectNode*>(children->Next(ursa::eIdProjectNode)));
            if (!child)
                continue;
            ++directory->m_totalCount;
            const int32_t kind = child->GetKind();
            if (kind == ursa::eNodeKindFolder) {
                CPtr<ursa::IProjectFolderNode> folder = child.query<ursa::IProjectFolderNode>(ursa::eIdProjectFolderNode);
                if (!folder)
                    continue;
                auto* sub = new CV2PDirectory(directory, folder.get(), m_readStreamCreator, false);
                directory->m_children.push_back(sub);
                ++directory->m_folderCount;
                queue.push_back(sub);
            } else if (kind == ursa::eNodeKindFile || kind == ursa::eNodeKindFile2) {
                directory->appendFile(child.get(), true);
            }
        }
    }
}

int64_t CV2PDirectory::GetTotalSize() {
    int64_t total = 0;
    for (CV2PNode* child : m_children)
        total += child->asNode()->GetTotalSize();
    return total;
}

ursa::IEnum* CV2PDirectory::Enumerate(int32_t kind) {
    switch (kind) {
    case 1:
        return new CV2PDirEnum<15, 1>(this);
    case 2:
        return new CV2PDirEnum<17, 0>(this);
    case 3:
        return new CV2PDirEnum<16, 2>(this);
    default:
        return nullptr;
    }
}

ursa::IDirectory* CV2PDirectory::AddDirectory(ursa::IString* name) {
    if (!m_folderNode)
        return nullptr;
    CPtr<ursa::IProjectFolderNode> folder(m_folderNode->CreateFolderNode(name, name, nullSource()));
    if (!folder)
        return nullptr;
    auto* directory = new CV2PDirectory(this, folder.get(), m_readStreamCreator, false);
    m_children.push_back(directory);
    ++m_folderCount;
    ++m_totalCount;
    directory->AddRef();
    return directory;
}

ursa::IFile* CV2PDirectory::AddFile(ursa::IString* name, ursa::IReadStreamLocator* dataSource) {
    if (!m_folderNode || !dataSource)
        return nullptr;
    CPtr<ursa::IReadStreamLocator> locator(
        ursa::queryInterface<ursa::IReadStreamLocator>(dataSource, ursa::eIdReadStreamLocator));
    CPtr<ursa::IString> uri(locator ? locator->GetLocator() : nullptr);
    if (!uri)
        return nullptr;
    CPtr<ursa::IString> fileName = CPtr<ursa::IString>::share(name);
    CPtr<ursa::INameConverter> converter(
        ursa::queryInterface<ursa::INameConverter>(m_readStreamCreator, ursa::eIdNameConverter));
    if (converter)
        fileName = CPtr<ursa::IString>(converter->ConvertName(name, 0, 0));
    const int64_t size = locator->GetDataSize(m_readStreamCreator);
    CPtr<ursa::IProjectFileNode> node(m_folderNode->CreateFileNode(fileName.get(), fileName.get(), uri.get(), size));
    if (!node)
        return nullptr;
    CPtr<ursa::IProjectNode> asNode = node.query<ursa::IProjectNode>(ursa::eIdProjectNode);
    CV2PFile* file = appendFile(asNode.get(), true);
    ++m_totalCount;
    file->AddRef();
    return file;
}

ursa::IFile* CV2PDirectory::AddCopyOf(ursa::IFile* file) {
    if (!m_folderNode || !file)
        return nullptr;
    CPtr<ursa::IFilesystemObjectCreator> creator(
        ursa::queryInterface<ursa::IFilesystemObjectCreator>(file, ursa::eIdFilesystemObjectCreator));
    CPtr<ursa::IInterface> object(creator ? creator->GetFilesystemObject() : nullptr);
    CPtr<ursa::IReadStreamLocator> source = object.query<ursa::IReadStreamLocator>(ursa::eIdReadStreamLocator);
    if (!source)
        return nullptr;
    CPtr<ursa::IString> name(file->GetName());
    CPtr<ursa::IProjectFileNode> node(m_folderNode->CreateFileNode(name.get(), name.get(), source.get(), file->GetSize()));
    if (!node)
        return nullptr;
    CPtr<ursa::IProjectNode> asNode = node.query<ursa::IProjectNode>(ursa::eIdProjectNode);
    CV2PFile* copy = appendFile(asNode.get(), false);
    ++m_totalCount;
    copy->AddRef();
    return copy;
}

bool CV2PDirectory::RemoveNode(ursa::INode* node) {
    const auto found =
        std::find_if(m_children.begin(), m_children.end(), [&](CV2PNode* child) { return node && child->asNode() == node; });
    if (found == m_children.end())
        return false;
    CV2PNode* child = *found;
    m_children.erase(found);
    --m_totalCount;
    CPtr<ursa::IProjectNode> projectNode = CPtr<ursa::IProjectNode>::share(child->projectNode());
    if (projectNode && projectNode->GetKind() == ursa::eNodeKindFolder)
        --m_folderCount;
    else
        --m_fileCount;
    child->detach();
    child->orphan();
    if (projectNode && m_folderNode)
        m_folderNode->RemoveChild(projectNode.get());
    child->asNode()->Release();
    return true;
}
