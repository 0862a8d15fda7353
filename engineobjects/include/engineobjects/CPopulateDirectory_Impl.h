#pragma once

#include "ursa/CInterface_Impl.h"
#include "ursa/IPopulateDirectory.h"

// Fills an engine directory with what a folder on disk holds, level by level, or with the
// content of another engine directory; name clashes are decided through the feedback
// (folders merge, files replace unless the feedback refuses). A subclass may override
// CreateFileNode, BuildNameMap and InsertNode; every call goes through the object's table.
class CPopulateDirectory_Impl : public ursa::CInterface_Impl<ursa::IPopulateDirectory, 36> {
public:
    // Keeps a reference to the engine manager.
    explicit CPopulateDirectory_Impl(ursa::IManager* manager);
    ~CPopulateDirectory_Impl() override;

    ursa::INode* CreateFileNode(ursa::INodeSource* source, ursa::IDirectory* target,
                                ursa::IPopulateDirectoryFeedback* feedback, ursa::IString* name) override;
    uint16_t PopulateFromFolder(ursa::IString* sourcePath, ursa::IDirectory* target, uint32_t flags,
                                ursa::IPopulateDirectoryFeedback* feedback, ursa::INodeSourceFactory* sourceFactory,
                                bool reportProgress) override;
    uint16_t CopyTree(ursa::IDirectory* source, ursa::IDirectory* target, uint32_t flags,
                      ursa::IPopulateDirectoryFeedback* feedback) override;
    ursa::IStringToInterfaceMap* BuildNameMap(ursa::IDirectory* directory) override;
    uint16_t InsertNode(ursa::IDirectory* parent, ursa::INode** node, ursa::IStringToInterfaceMap* nameMap,
                        ursa::IPopulateDirectoryFeedback* feedback) override;
    // InsertNode under a name the caller gives (and keeps).
    uint16_t InsertNodeAs(ursa::IDirectory* parent, ursa::INode** node, ursa::IString* name,
                          ursa::IStringToInterfaceMap* nameMap, ursa::IPopulateDirectoryFeedback* feedback);

protected:
    ursa::IManager* manager() const { return m_manager; }

private:
    ursa::IManager* m_manager;
};
