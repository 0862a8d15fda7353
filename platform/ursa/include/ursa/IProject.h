#pragma once

#include "ursa/IInterface.h"
#include "ursa/IManager.h"
#include "ursa/INode.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

// A node of a data project's tree (id 60); kind 0 folder, 1 or 2 file.
class IProjectNode : public IInterface {
public:
    virtual int32_t GetKind() = 0;
    virtual IString* GetName() = 0;
    // The name on the disc and the name shown; the engine keeps the first.
    virtual bool SetName(IString* name, IString* displayName) = 0;
    virtual int64_t GetSize() = 0;
    virtual bool GetTime(EngineTime* out, int32_t kind) = 0;
    virtual bool SetTime(int32_t kind, const EngineTime* time) = 0;
    // The source URI ("null:" for folders made without one), referenced.
    virtual IString* GetSourceUri() = 0;

protected:
    ~IProjectNode() = default;
};

class IProjectFileNode;

// A folder node (id 61).
class IProjectFolderNode : public IProjectNode {
public:
    // Kind 7: every child as id 60.
    virtual IEnum* EnumerateChildren(int32_t kind) = 0;
    // Null when the name is empty or taken.
    virtual IProjectFolderNode* CreateFolderNode(IString* name, IString* displayName, IString* source) = 0;
    // `source` is a URI string or a data source; null when the name is empty or taken.
    virtual IProjectFileNode* CreateFileNode(IString* name, IString* displayName, IInterface* source,
                                             int64_t size) = 0;
    virtual bool RemoveChild(IProjectNode* node) = 0;
    virtual bool SetSourceFolder(IString* uri, int32_t argument) = 0;
    virtual IString* GetSourceFolder() = 0;

protected:
    ~IProjectFolderNode() = default;
};

// A file node (id 63).
class IProjectFileNode : public IProjectNode {
public:
    // The data source, referenced, or null.
    virtual IReadStreamLocator* GetDataSource() = 0;

protected:
    ~IProjectFileNode() = default;
};

// The "Data" element of a data project (id 59): file-system kinds, label and tree.
class IDataComponent : public IInterface {
public:
    virtual void ClearKinds() = 0;
    virtual bool AddKind(IString* name) = 0;
    // Kind names as id 10.
    virtual IEnum* EnumerateKinds() = 0;
    virtual IProjectFolderNode* GetRootNode() = 0;
    // Null when no label is set.
    virtual IString* GetLabel() = 0;
    virtual bool SetLabel(IString* label) = 0;

protected:
    ~IDataComponent() = default;
};

// The boot entry of a data project ("ElTorito").
class IElTorito : public IInterface {
public:
    // The boot image's URI, or null for none.
    virtual bool SetBootImage(IString* uri) = 0;
    // "bootimage.raw:<platform>;<emulation>;<load sectors>;<reserved>", or null.
    virtual bool SetBootImageType(IString* type) = 0;
    // Referenced, or null.
    virtual IString* GetBootImage() = 0;
    virtual IString* GetBootImageType() = 0;

protected:
    ~IElTorito() = default;
};

// A data project (id 89).
class IDataProject : public IInterface {
public:
    // Its file-system description, referenced.
    virtual IDataComponent* GetDataComponent() = 0;
    // "project.datadisc", referenced.
    virtual IString* GetTypeName() = 0;
    // Referenced; null when none is set.
    virtual IString* GetSubtype() = 0;
    virtual bool SetSubtype(IString* subtype) = 0;
    // The entry of that name ("Data", "ElTorito") as interface `id`, referenced, or null.
    virtual IInterface* FindProjectEntry(IString* name, int32_t id) = 0;
    // Bytes of the image the project makes now.
    virtual int64_t GetEstimatedSize() = 0;
    // Named resources kept with the project; null data removes one.
    virtual bool SetResource(IString* name, const void* data, uint32_t length) = 0;
    // A copy, referenced, or null.
    virtual IBuffer* GetResource(IString* name) = 0;
    // Names as id 10.
    virtual IEnum* EnumerateResources() = 0;
    // Engine option switched on before the subtype: file systems chosen by disc type.
    virtual void SetEngineOption(int32_t option) = 0;
    virtual int32_t GetEngineOption() = 0;

protected:
    ~IDataProject() = default;
};

} // namespace ursa
