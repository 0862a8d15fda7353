#pragma once

#include "ursa/IInterface.h"
#include "ursa/INode.h"
#include "ursa/IReadStream.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

// Where a node of a data project comes from: a URI, possibly below a parent source.
class INodeSource : public IInterface {
public:
    // Referenced.
    virtual IString* GetUri() = 0;

protected:
    ~INodeSource() = default;
};

// A maker of node sources that a populating caller may hand in.
class INodeSourceFactory : public IInterface {
public:
    virtual INodeSource* CreateNodeSource(IString* uri) = 0;

protected:
    ~INodeSourceFactory() = default;
};

// A block of memory from the engine.
class IBuffer : public IInterface {
public:
    virtual void* GetData() = 0;
    virtual uint32_t GetSize() = 0;

protected:
    ~IBuffer() = default;
};

class IBufferFactory : public IInterface {
public:
    // True and `out` = a new zeroed buffer of `size` bytes.
    virtual bool Create(IBuffer** out, uint32_t size) = 0;

protected:
    ~IBufferFactory() = default;
};

class IEntryLister;

// An entry of a file system that the engine reads inside an image or a track.
class IEntryNode : public IInterface {
public:
    virtual IString* GetName() = 0;
    virtual int64_t GetSize() = 0;
    virtual bool GetTime(EngineTime* out, int32_t kind) = 0;
    virtual bool IsFolder() = 0;
    // The entry's URI ("embobj:…" with its path; folders end in "/"), referenced.
    virtual IString* GetUri() = 0;
    // The object whose interface 31 is the entry's data source; null for folders.
    virtual IInterface* GetFilesystemObject() = 0;

protected:
    ~IEntryNode() = default;
};

// Walks the entries of one folder of an embedded file system.
class IEntryLister : public IInterface {
public:
    // Stands before the first entry; false when the folder cannot be listed.
    virtual bool Start() = 0;
    // True while an entry follows.
    virtual bool Next() = 0;
    virtual bool IsFolder() = 0;
    // The current entry, referenced.
    virtual IEntryNode* GetEntryNode() = 0;
    // A lister over the current entry when it is a folder, else null.
    virtual IEntryLister* GetSubLister() = 0;
    virtual void End() = 0;

protected:
    ~IEntryLister() = default;
};

// The manager's embedded file-system browser (id 91). URIs are "embobj:" + source URI +
// "#fs@" + byte offset + ":/" + "joliet/" or "iso9660/" (+ a path; "*.*" for listers).
class IEmbeddedBrowser : public IInterface {
public:
    // Null when nothing is there.
    virtual IEntryLister* OpenLister(IString* searchUri) = 0;
    virtual IEntryNode* OpenNode(IString* baseUri) = 0;

protected:
    ~IEmbeddedBrowser() = default;
};

// The engine manager.
class IManager : public IInterface {
public:
    // `length` -1: to the terminator. Narrow text is UTF-8.
    virtual IString* CreateString(const char* text, int32_t length) = 0;
    virtual IString* CreateWideString(const char16_t* text, int32_t length) = 0;
    // Takes `length` bytes from `offset` of the stream as the pending track stream; 1 when
    // the range lies inside the stream, else 0.
    virtual int32_t SubmitStreamRange(IReadStream* stream, int64_t offset, int64_t length) = 0;
    // A read stream of a stream that OpenUriStream gave.
    virtual IReadStream* CreateReadStream(IInterface* stream, int32_t mode, int32_t argument) = 0;
    // A root source for a URI, or a child of `parent` whose URI is the parent's followed
    // by the name in `uri` ("name/" for a folder).
    virtual INodeSource* CreateNodeSource(IString* uri, INodeSource* parent, int32_t root, int32_t argument1,
                                          int32_t argument2) = 0;
    virtual IReadStreamLocator* CreateFileSource(INodeSource* source, int32_t argument) = 0;
    virtual IInterface* OpenUriStream(IString* uri, int32_t argument1, int32_t argument2, int32_t argument3,
                                      int32_t argument4, int32_t argument5, int32_t argument6) = 0;
    virtual IBufferFactory* GetBufferFactory() = 0;
    virtual void SetExtendedDriveSearch(bool on) = 0;
    virtual bool GetExtendedDriveSearch() = 0;
    // The folder for the engine's temporary files (null: the folder manager's, else the
    // system's); the temporary-folder object for the writer, referenced.
    virtual IInterface* SetTempFolder(IString* path) = 0;
    // Null clears it (at shut-down).
    virtual void SetFeedback(IInterface* feedback, const void* settings) = 0;
    virtual void SetProjectKind(int32_t kind) = 0;
    // Recorders: the engine's image-file recorder comes first.
    virtual uint32_t GetRecorderCount() = 0;
    // Referenced, or null.
    virtual IInterface* GetRecorder(uint32_t index) = 0;
    virtual bool IsErrorMessage(int32_t id) = 0;
    virtual bool IsStatusMessage(int32_t id) = 0;
    virtual bool IsTraceMessage(int32_t id) = 0;
    // The engine's text of a message with its placeholders filled, referenced.
    virtual IString* GetMessageText(int32_t id, IInterface* properties) = 0;
    // "%<printf>_<NAME>%" placeholders replaced by the properties' values.
    virtual IString* FillPlaceholders(IString* text, IInterface* properties) = 0;
    virtual IString* FinishMessageText(IString* text) = 0;
    // A new empty property bag (id 11).
    virtual IInterface* CreateProperties() = 0;

protected:
    ~IManager() = default;
};

} // namespace ursa
