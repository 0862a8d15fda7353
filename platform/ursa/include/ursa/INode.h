#pragma once

#include "ursa/IInterface.h"
#include "ursa/IReadStream.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

class IDirectory;

// An enumerator (id 40) over elements that offer one interface.
class IEnum : public IInterface {
public:
    virtual uint32_t GetCount() = 0;
    // True when an element is left; elements without the enumerator's interface are
    // passed over.
    virtual bool HasMore() = 0;
    virtual void Reset() = 0;
    // The current element as interface `id`, referenced, then moves on; null at the end
    // or when the element does not offer `id`.
    virtual IInterface* Next(int32_t id) = 0;
    // A new enumerator at the same position over the same elements.
    virtual IEnum* Clone() = 0;

protected:
    ~IEnum() = default;
};

// Engine data source of a file (id 31): where its bytes come from.
class IReadStreamLocator : public IInterface {
public:
    // A new read stream of the data; `creator` (may be null) may make a converted one.
    virtual IReadStream* CreateReadStream(IInterface* creator, int32_t argument) = 0;
    // The size of the data as `creator` (may be null) delivers it; -1 when unknown.
    virtual int64_t GetDataSize(IInterface* creator) = 0;
    // The locator (URI) text, referenced.
    virtual IString* GetLocator() = 0;

protected:
    ~IReadStreamLocator() = default;
};

// Maker of data sources (id 47).
class IReadStreamCreator : public IInterface {
public:
    // A data source for a locator (URI) text, or null.
    virtual IReadStreamLocator* CreateFromPath(IString* locator, int32_t argument) = 0;
    // A data source over another one, or null.
    virtual IReadStreamLocator* CreateFromSource(IReadStreamLocator* source, int32_t argument) = 0;

protected:
    ~IReadStreamCreator() = default;
};

// Name converter (id 29). The two trailing values come from the engine and are passed on.
class INameConverter : public IInterface {
public:
    virtual uint32_t GetNameLength(IString* name, int32_t value1, int32_t value2) = 0;
    // Writes exactly GetNameLength bytes, no terminator.
    virtual void CopyName(char* buffer, IString* name, int32_t value1, int32_t value2) = 0;
    virtual IString* ConvertName(IString* name, int32_t value1, int32_t value2) = 0;

protected:
    ~INameConverter() = default;
};

// Gives the engine object behind a node (id 103); the data source of a file is that
// object's interface 31.
class IFilesystemObjectCreator : public IInterface {
public:
    virtual IInterface* GetFilesystemObject() = 0;

protected:
    ~IFilesystemObjectCreator() = default;
};

// A node of a volume's tree (id 16).
class INode : public IInterface {
public:
    // The containing directory, referenced; a root is its own parent.
    virtual IDirectory* GetParent() = 0;
    virtual bool GetMark() = 0;
    virtual void SetMark(bool mark) = 0;
    // Referenced.
    virtual IString* GetName() = 0;
    virtual int64_t GetSize() = 0;
    // A file's size; for a directory the sum over its children, recursively.
    virtual int64_t GetTotalSize() = 0;
    virtual bool GetTime(EngineTime* out, int32_t kind) = 0;
    // Reserved; answers 0.
    virtual int32_t Reserved8() = 0;
    virtual bool SetName(IString* name) = 0;
    // False for a kind other than 0, 1, 2.
    virtual bool SetTime(int32_t kind, const EngineTime* time) = 0;

protected:
    ~INode() = default;
};

class IFile;

// A directory (id 15). Load modes and enumeration kinds: 1 folders, 2 files, 3 both.
class IDirectory : public INode {
public:
    virtual bool Load(int32_t mode) = 0;
    virtual void Unload() = 0;
    // A new enumerator, or null for a kind other than 1, 2, 3.
    virtual IEnum* Enumerate(int32_t kind) = 0;
    virtual IFile* AddCopyOf(IFile* file) = 0;
    virtual IFile* AddFile(IString* name, IReadStreamLocator* dataSource) = 0;
    virtual IDirectory* AddDirectory(IString* name) = 0;
    // False when the node is not a child.
    virtual bool RemoveNode(INode* node) = 0;

protected:
    ~IDirectory() = default;
};

// A file (id 17).
class IFile : public INode {
public:
    // Referenced, or null.
    virtual IReadStreamLocator* GetDataSource() = 0;
    // True when backed by a file node of an engine project.
    virtual bool IsProjectFile() = 0;

protected:
    ~IFile() = default;
};

} // namespace ursa
