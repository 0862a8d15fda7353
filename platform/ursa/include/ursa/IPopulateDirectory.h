#pragma once

#include "ursa/IManager.h"
#include "ursa/INode.h"
#include "ursa/IProperties.h"

#include <cstdint>

namespace ursa {

// The caller's feedback on a population run (id 37).
class IPopulateDirectoryFeedback : public IInterface {
public:
    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
    virtual bool OnEnterFolder(IDirectory* folder) = 0;
    // True: the new node goes in.
    virtual bool ConfirmReplace(INode* existing, INode* candidate) = 0;
    virtual bool IsCancelled() = 0;
    // True: the file at that path is left out.
    virtual bool SkipFile(IString* path) = 0;
    // Used by the feedback's owner.
    virtual void SetFileFilter(IString* filter) = 0;

protected:
    ~IPopulateDirectoryFeedback() = default;
};

// Population flags.
enum EPopulateFlag : uint32_t {
    ePopulateNoFolders = 1,
    ePopulateCopyData = 2,
    ePopulateAsSubfolder = 4,
    ePopulateMark = 8,
};

// Results of population.
enum EPopulateResult : uint16_t { ePopulateDone = 0, ePopulateFailed = 1, ePopulateStopped = 2 };

// Fills a directory from a folder on disk or from another directory (id 36).
class IPopulateDirectory : public IInterface {
public:
    virtual INode* CreateFileNode(INodeSource* source, IDirectory* target, IPopulateDirectoryFeedback* feedback,
                                  IString* name) = 0;
    // `sourcePath` is a folder path followed by a pattern ("*.*" for every name) or the
    // path of one file.
    virtual uint16_t PopulateFromFolder(IString* sourcePath, IDirectory* target, uint32_t flags,
                                        IPopulateDirectoryFeedback* feedback, INodeSourceFactory* sourceFactory,
                                        bool reportProgress) = 0;
    virtual uint16_t CopyTree(IDirectory* source, IDirectory* target, uint32_t flags,
                              IPopulateDirectoryFeedback* feedback) = 0;
    // A new name map of the directory's children.
    virtual IStringToInterfaceMap* BuildNameMap(IDirectory* directory) = 0;
    // Decides a clash of `*node` with a child of the same name; `*node` may be replaced
    // by the node that stays (the reference moves with it).
    virtual uint16_t InsertNode(IDirectory* parent, INode** node, IStringToInterfaceMap* nameMap,
                                IPopulateDirectoryFeedback* feedback) = 0;

protected:
    ~IPopulateDirectory() = default;
};

} // namespace ursa
