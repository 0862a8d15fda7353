#include "engineobjects/CV2PROVolume.h"

#include "engineobjects/engineSupport.h"
#include "ursa/ids.h"

#include <utility>

using ursa::CPtr;

CV2PROVolume::CV2PROVolume(const std::string& sourceUri, int64_t startBlock, uint32_t blockSize) {
    CPtr<ursa::IManager> manager(GetEngineManager());
    if (manager) {
        const std::string prefix = "embobj:" + sourceUri + "#fs@" + std::to_string(startBlock * blockSize) + ":/";
        const std::string joliet = prefix + "joliet/";
        const std::string iso = prefix + "iso9660/";
        m_jolietBase = manager->CreateString(joliet.c_str(), -1);
        m_isoBase = manager->CreateString(iso.c_str(), -1);
        m_jolietSearch = manager->CreateString((joliet + "*.*").c_str(), -1);
        m_isoSearch = manager->CreateString((iso + "*.*").c_str(), -1);
    }
    SetFileSystemFlags(9);
}

CV2PROVolume::~CV2PROVolume() {
    if (m_root)
        m_root->Release();
    for (ursa::IString* uri : {m_jolietSearch, m_isoSearch, m_jolietBase, m_isoBase})
        if (uri)
            uri->Release();
}

bool CV2PROVolume::QueryInterface(int32_t id, void** out) {
    if (out && id == 27) {
        *out = static_cast<ursa::IVolume*>(this);
        AddRef();
        return true;
    }
    return CInterface_Impl::QueryInterface(id, out);
}

bool CV2PROVolume::SetFileSystemFlags(uint32_t flags) {
    m_flags = flags;
    if (m_root)
        std::exchange(m_root, nullptr)->Release();
    m_usesJoliet = false;
    CPtr<ursa::IManager> manager(GetEngineManager());
    CPtr<ursa::IEmbeddedBrowser> browser(
        ursa::queryInterface<ursa::IEmbeddedBrowser>(manager.get(), ursa::eIdEmbeddedBrowser));
    if (!browser)
        return false;
    auto build = [&](ursa::IString* search, ursa::IString* base) {
        CPtr<ursa::IEntryLister> lister(browser->OpenLister(search));
        CPtr<ursa::IEntryNode> node(browser->OpenNode(base));
        if (lister && node)
            m_root = new CV2PRODirectory(nullptr, node.get(), lister.get());
    };
    if (flags & ursa::eFsJoliet) {
        build(m_jolietSearch, m_jolietBase);
        m_usesJoliet = m_root != nullptr;
    }
    if (!m_root)
        build(m_isoSearch, m_isoBase);
    return m_root != nullptr;
}

ursa::IDirectory* CV2PROVolume::GetRootDirectory() {
    if (!m_root)
        return nullptr;
    m_root->AddRef();
    return m_root;
}

ursa::IString* CV2PROVolume::GetLabel() {
    return m_root ? m_root->GetName() : nullptr;
}
