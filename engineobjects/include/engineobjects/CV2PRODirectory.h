#pragma once

// The nodes of a read-only volume: entries that the engine's embedded file-system browser
// lists inside an image or a track.

#include "ursa/CInterface_Impl.h"
#include "ursa/IManager.h"
#include "ursa/INode.h"

#include <cstdint>
#include <vector>

class CV2PRODirectory;

class CV2PRONode {
public:
    virtual ursa::INode* asNode() = 0;
    void orphan() { m_parent = nullptr; }

protected:
    // Takes a reference to the entry node.
    CV2PRONode(CV2PRODirectory* parent, ursa::IEntryNode* entry);
    virtual ~CV2PRONode();

    ursa::IDirectory* nodeParent();
    bool nodeGetTime(ursa::EngineTime* out, int32_t kind);

    CV2PRODirectory* m_parent;
    ursa::IEntryNode* m_entry;
};

#define V2P_RO_NODE_OPERATIONS                                                                      \
    ursa::IDirectory* GetParent() override { return nodeParent(); }                                 \
    bool GetMark() override { return true; }                                                        \
    void SetMark(bool) override {}                                                                  \
    ursa::IString* GetName() override { return m_entry->GetName(); }                                \
    int64_t GetSize() override { return m_entry->GetSize(); }                                       \
    int64_t GetTotalSize() override { return m_entry->GetSize(); }                                  \
    bool GetTime(ursa::EngineTime* out, int32_t kind) override { return nodeGetTime(out, kind); }   \
    int32_t Reserved8() override { return 0; }                                                      \
    bool SetName(ursa::IString*) override { return false; }                                        \
    bool SetTime(int32_t, const ursa::EngineTime*) override { return false; }                       \
    ursa::IInterface* GetFilesystemObject() override { return m_entry->GetFilesystemObject(); }

class CV2PROFile final : public ursa::CInterface_Impl<ursa::IFile, 17>,
                         public ursa::IFilesystemObjectCreator,
                         public CV2PRONode {
public:
    CV2PROFile(CV2PRODirectory* parent, ursa::IEntryNode* entry) : CV2PRONode(parent, entry) {}

    URSA_FORWARD_COUNT(CInterface_Impl)
    bool QueryInterface(int32_t id, void** out) override;
    ursa::INode* asNode() override { return this; }

    V2P_RO_NODE_OPERATIONS
    ursa::IReadStreamLocator* GetDataSource() override;
    bool IsProjectFile() override { return false; }
};

class CV2PRODirectory final : public ursa::CInterface_Impl<ursa::IDirectory, 15>,
                              public ursa::IFilesystemObjectCreator,
                              public CV2PRONode {
public:
    // `parent` null: a root. Takes references to the entry node and the lister.
    CV2PRODirectory(CV2PRODirectory* parent, ursa::IEntryNode* entry, ursa::IEntryLister* lister);
    ~CV2PRODirectory() override;

    URSA_FORWARD_COUNT(CInterface_Impl)
    bool QueryInterface(int32_t id, void** out) override;
    ursa::INode* asNode() override { return this; }

    V2P_RO_NODE_OPERATIONS
    bool Load(int32_t mode) override;
    void Unload() override;
    ursa::IEnum* Enumerate(int32_t kind) override;
    ursa::IFile* AddCopyOf(ursa::IFile*) override { return nullptr; }
    ursa::IFile* AddFile(ursa::IString*, ursa::IReadStreamLocator*) override { return nullptr; }
    ursa::IDirectory* AddDirectory(ursa::IString*) override { return nullptr; }
    bool RemoveNode(ursa::INode*) override { return false; }

    const std::vector<CV2PRONode*>& children() const { return m_children; }
    uint32_t count(int which) const { return which == 0 ? m_fileCount : which == 1 ? m_folderCount : m_totalCount; }

private:
    ursa::IEntryLister* m_lister;
    std::vector<CV2PRONode*> m_children;
    uint32_t m_fileCount = 0;
    uint32_t m_folderCount = 0;
    uint32_t m_totalCount = 0;
};
