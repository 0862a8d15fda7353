#pragma once

// Tools over data projects: the folder populator, the search folder, the node-source
// checker, the file-system copy and the manager's file-system factory.

#include "ursa/IManager.h"
#include "ursa/IPopulateDirectory.h"
#include "ursa/IProject.h"

#include <cstdint>

namespace ursa {

// Told about a folder populator's run (id 97).
class IFolderPopulatorCallback : public IInterface {
public:
    virtual void OnStart() = 0;
    virtual void OnEnterFolder(IProjectFolderNode* folder) = 0;
    virtual void OnNodeAdded(IProjectFolderNode* parent, IProjectNode* node, int64_t done, int64_t total) = 0;
    // True: the new entry replaces the node of the same name.
    virtual bool ConfirmReplace(IProjectNode* existing, IEntryNode* entry) = 0;
    virtual bool IsCancelled() = 0;
    virtual void OnEnd() = 0;

protected:
    ~IFolderPopulatorCallback() = default;
};

// Run flags of the folder populator.
enum EFolderPopulatorFlag : uint32_t {
    eFolderPopulatorRecurse = 0x1,
    eFolderPopulatorMerge = 0x2,
    eFolderPopulatorReplace = 0x200,
};

// Fills project folders from an embedded file system's listers; names pass through the
// populator's name converter.
class IFolderPopulator : public IInterface {
public:
    // Every entry of the lister (and, with flag 1, below it) into `target`; false when
    // cancelled or failed.
    virtual bool Populate(IProjectFolderNode* target, IEntryLister* lister, uint32_t flags,
                          IFolderPopulatorCallback* callback) = 0;
    // One entry under a name (null: its own); depth 0 takes a folder without its content.
    virtual IProjectNode* AddEntry(IProjectFolderNode* target, IEntryNode* entry, IString* name, int32_t depth,
                                   uint32_t flags) = 0;

protected:
    ~IFolderPopulator() = default;
};

// Finds or creates a folder under a project root ("a/b/c").
class ISearchDirectory : public IInterface {
public:
    // Referenced; with `create` 1 missing folders are made, else null when one is missing.
    virtual IProjectFolderNode* Find(IProjectFolderNode* root, IString* path, int32_t create) = 0;

protected:
    ~ISearchDirectory() = default;
};

// Told about a node-source check (id 119).
class INodeSourceCheckerCallback : public IInterface {
public:
    virtual void OnStart() = 0;
    virtual void OnEnterFolder(IProjectFolderNode* folder) = 0;
    // Flags: 1 the source is missing.
    virtual void OnNodeChecked(IProjectNode* node, int32_t reserved1, int32_t reserved2, uint32_t flags) = 0;
    // True: the node whose source is missing leaves the project.
    virtual bool ConfirmRemove(IProjectNode* node, IString* text) = 0;
    virtual bool IsCancelled() = 0;
    virtual void OnEnd() = 0;

protected:
    ~INodeSourceCheckerCallback() = default;
};

// Checks that the sources of a project's files are still there (118).
class INodeSourceChecker : public IInterface {
public:
    // Mode 4: every file of the "Data" tree. The number of files whose source is missing,
    // or -1 when cancelled.
    virtual int32_t Check(IDataProject* project, int32_t mode, INodeSourceCheckerCallback* callback) = 0;

protected:
    ~INodeSourceChecker() = default;
};

// Copies the tree of a file system (an "embobj:" folder URI) into a project.
class IFilesystemCopy : public IInterface {
public:
    virtual bool Configure(IDataProject* project, IString* sourceUri, IPopulateDirectoryFeedback* feedback) = 0;
    // Mode 15: the whole tree, names and times, files read from the source when written.
    virtual bool Run(int32_t mode) = 0;

protected:
    ~IFilesystemCopy() = default;
};

// The manager's file-system factory (id 94).
class IFilesystemFactory : public IInterface {
public:
    // The folder of an "embobj:…#fs@N:/" + "udf/", "joliet/" or "iso9660/" URI, referenced;
    // null with `unusable` true when that file system cannot be read.
    virtual IEntryNode* OpenFolder(IString* uri, bool* unusable) = 0;
    // The ISO enumerator the program registers.
    virtual void SetEnumerator(IInterface* enumerator) = 0;

protected:
    ~IFilesystemFactory() = default;
};

} // namespace ursa
