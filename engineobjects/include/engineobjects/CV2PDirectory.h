#pragma once

// The nodes of a writable project volume: each stands for one node of the engine data
// project, so that what is added here ends up in the project that is burned.

#include "engineobjects/IP2VLayer.h"
#include "ursa/CInterface_Impl.h"
#include "ursa/INode.h"
#include "ursa/IProject.h"

#include <cstdint>
#include <vector>

class CV2PDirectory;

// What writable directories and files share: the parent (not referenced; the root is its
// own parent), the engine project node (referenced), a tag and a mark.
class CV2PNode {
public:
    // The node's INode face, not referenced.
    virtual ursa::INode* asNode() = 0;
    // The engine project node, not referenced; null once detached.
    ursa::IProjectNode* projectNode() const { return m_projectNode; }
    // Drops the project node (the node was taken out of its directory or the directory
    // went); the node then answers as empty.
    void detach();
    void orphan() { m_parent = nullptr; }

protected:
    CV2PNode(CV2PDirectory* parent, ursa::IProjectNode* projectNode);
    virtual ~CV2PNode();

    ursa::IDirectory* nodeParent();
    ursa::IString* nodeName();
    int64_t nodeSize();
    bool nodeGetTime(ursa::EngineTime* out, int32_t kind);
    bool nodeSetName(ursa::IString* name);
    bool nodeSetTime(int32_t kind, const ursa::EngineTime* time);
    ursa::IInterface* nodeFilesystemObject();
    ursa::IProjectNode* engineNode();

    CV2PDirectory* m_parent;
    ursa::IProjectNode* m_projectNode;
    int32_t m_tag = 0;
    bool m_mark = false;
};

// The common node operations of a writable node class, over CV2PNode.
#define V2P_NODE_OPERATIONS                                                                                  \
    ursa::IDirectory* GetParent() override { return nodeParent(); }                                          \
    bool GetMark() override { return m_mark; }                                                               \
    void SetMark(bool mark) override { m_mark = mark; }                                                      \
    ursa::IString* GetName() override { return nodeName(); }                                                 \
    int64_t GetSize() override { return nodeSize(); }                                                        \
    bool GetTime(ursa::EngineTime* out, int32_t kind) override { return nodeGetTime(out, kind); }            \
    int32_t Reserved8() override { return 0; }                                                               \
    bool SetName(ursa::IString* name) override { return nodeSetName(name); }                                 \
    bool SetTime(int32_t kind, const ursa::EngineTime* time) override { return nodeSetTime(kind, time); }

class CV2PFile final : public ursa::CInterface_Impl<ursa::IFile, 17>,
                       public ursa::IFilesystemObjectCreator,
                       public IP2VNode,
                       public CV2PNode {
public:
    CV2PFile(CV2PDirectory* parent, ursa::IProjectNode* projectNode);

    URSA_FORWARD_COUNT(CInterface_Impl)
    bool QueryInterface(int32_t id, void** out) override;
    ursa::INode* asNode() override { return this; }

    V2P_NODE_OPERATIONS
    int64_t GetTotalSize() override { return nodeSize(); }
    ursa::IReadStreamLocator* GetDataSource() override;
    bool IsProjectFile() override;
    ursa::IInterface* GetFilesystemObject() override { return nodeFilesystemObject(); }
    ursa::IProjectNode* GetEngineNode() override { return engineNode(); }
    int32_t GetTag() override { return m_tag; }
    void SetTag(int32_t tag) override { m_tag = tag; }
};

class CV2PDirectory final : public ursa::CInterface_Impl<ursa::IDirectory, 15>, public IP2VNode, public CV2PNode {
public:
    // `parent` null: the directory is a root, its own parent. With `buildTree` the whole
    // project tree below the folder node is built at once.
    CV2PDirectory(CV2PDirectory* parent, ursa::IProjectFolderNode* folderNode, ursa::IInterface* readStreamCreator,
                  bool buildTree);
    ~CV2PDirectory() override;

    URSA_FORWARD_COUNT(CInterface_Impl)
    bool QueryInterface(int32_t id, void** out) override;
    ursa::INode* asNode() override { return this; }

    V2P_NODE_OPERATIONS
    int64_t GetTotalSize() override;
    bool Load(int32_t) override { return true; }
    void Unload() override {}
    ursa::IEnum* Enumerate(int32_t kind) override;
    ursa::IFile* AddCopyOf(ursa::IFile* file) override;
    ursa::IFile* AddFile(ursa::IString* name, ursa::IReadStreamLocator* dataSource) override;
    ursa::IDirectory* AddDirectory(ursa::IString* name) override;
    bool RemoveNode(ursa::INode* node) override;
    ursa::IProjectNode* GetEngineNode() override { return engineNode(); }
    int32_t GetTag() override { return m_tag; }
    void SetTag(int32_t tag) override { m_tag = tag; }

    const std::vector<CV2PNode*>& children() const { return m_children; }
    uint32_t count(int which) const { return which == 0 ? m_fileCount : which == 1 ? m_folderCount : m_totalCount; }

private:
    void buildTree();
    // Appends a file for a new project node; the first file of the directory sets the
    // folder's source folder.
    CV2PFile* appendFile(ursa::IProjectNode* node, bool setSourceFolder);
    void setSourceFolderFrom(ursa::IProjectNode* node);

    ursa::IProjectFolderNode* m_folderNode;
    std::vector<CV2PNode*> m_children;
    ursa::IInterface* m_readStreamCreator;
    uint32_t m_fileCount = 0;
    uint32_t m_folderCount = 0;
    uint32_t m_totalCount = 0;
};
