#include "engineobjects/CV2PRODirectory.h"

#include "engineobjects/CV2PDirEnum.h"
#include "engineobjects/engineSupport.h"
#include "ursa/ids.h"

using ursa::CPtr;

CV2PRONode::CV2PRONode(CV2PRODirectory* parent, ursa::IEntryNode* entry) : m_parent(parent), m_entry(entry) {
    m_entry->AddRef();
}

CV2PRONode::~CV2PRONode() {
    m_entry->Release();
}

ursa::IDirectory* CV2PRONode::nodeParent() {
    if (!m_parent)
        return nullptr;
    m_parent->AddRef();
    return m_parent;
}

bool CV2PRONode::nodeGetTime(ursa::EngineTime* out, int32_t kind) {
    return m_entry->GetTime(out, kind == 0 || kind == 2 ? kind : 1);
}

bool CV2PROFile::QueryInterface(int32_t id, void** out) {
    if (!out)
        return false;
    if (id == 16)
        *out = static_cast<ursa::INode*>(this);
    else if (id == 103)
        *out = static_cast<ursa::IFilesystemObjectCreator*>(this);
    else
        return CInterface_Impl::QueryInterface(id, out);
    AddRef();
    return true;
}

ursa::IReadStreamLocator* CV2PROFile::GetDataSource() {
    CPtr<ursa::IManager> manager(GetEngineManager());
    CPtr<ursa::IReadStreamCreator> factory(
        ursa::queryInterface<ursa::IReadStreamCreator>(manager.get(), ursa::eIdReadStreamCreator));
    if (!factory)
        return nullptr;
    CPtr<ursa::IString> uri(m_entry->GetUri());
    return factory->CreateFromPath(uri.get(), 0);
}

CV2PRODirectory::CV2PRODirectory(CV2PRODirectory* parent, ursa::IEntryNode* entry, ursa::IEntryLister* lister)
    : CV2PRONode(parent ? parent : this, entry), m_lister(lister) {
    m_lister->AddRef();
}

CV2PRODirectory::~CV2PRODirectory() {
    Unload();
    m_lister->Release();
}

bool CV2PRODirectory::QueryInterface(int32_t id, void** out) {
    if (!out)
        return false;
    if (id == 16)
        *out = static_cast<ursa::INode*>(this);
    else if (id == 103)
        *out = static_cast<ursa::IFilesystemObjectCreator*>(this);
    else
        return CInterface_Impl::QueryInterface(id, out);
    AddRef();
    return true;
}

bool CV2PRODirectory::Load(int32_t mode) {
    Unload();
    if (!m_lister->Start())
        return false;
    while (m_lister->Next()) {
        const bool folder = m_lister->IsFolder();
        if (folder ? !(mode & 1) : !(mode & 2))
            continue;
        CPtr<ursa::IEntryNode> entry(m_lister->GetEntryNode());
        if (!entry)
            continue;
        if (folder) {
            CPtr<ursa::IEntryLister> lister(m_lister->GetSubLister());
            if (!lister)
                continue;
            m_children.push_back(new CV2PRODirectory(this, entry.get(), lister.get()));
            ++m_folderCount;
        } else {
            m_children.push_back(new CV2PROFile(this, entry.get()));
            ++m_fileCount;
        }
        ++m_totalCount;
    }
    m_lister->End();
    return true;
}

void CV2PRODirectory::Unload() {
    for (CV2PRONode* child : m_children) {
        child->orphan();
        child->asNode()->Release();
    }
    m_children.clear();
    m_fileCount = m_folderCount = m_totalCount = 0;
}

ursa::IEnum* CV2PRODirectory::Enumerate(int32_t kind) {
    switch (kind) {
    case 1:
        return new CV2PRODirEnum<15, 1>(this);
    case 2:
        return new CV2PRODirEnum<17, 0>(this);
    case 3:
        return new CV2PRODirEnum<16, 2>(this);
    default:
        return nullptr;
    }
}
