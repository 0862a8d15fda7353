#pragma once

// The writing side of the engine: feedback, options, recorders, the sessioned writer,
// the image creator's space part and the project serializer.

#include "ursa/IInterface.h"
#include "ursa/IManager.h"
#include "ursa/IProperties.h"
#include "ursa/IString.h"

#include <cstdint>

namespace ursa {

// The application's folders as the engine asks for them; a plain interface, not counted.
class IFolderManager {
public:
    // The engine's log file, narrow text owned by the application.
    virtual const char* GetEngineLogFile() = 0;
    // The temporary folder (with a trailing separator) and its length; with a buffer too
    // small, nothing is copied and the size needed is returned.
    virtual uint32_t GetTempPath(uint32_t size, char16_t* buffer) = 0;
    virtual uint32_t GetTempFileName(const char16_t* prefix, uint32_t unique, char16_t* buffer) = 0;

protected:
    ~IFolderManager() = default;
};

// What the engine reports to while a job runs (id 2); the application implements it.
class IFeedback : public IInterface {
public:
    virtual bool OnMessage(IInterface* sender, int32_t context, int32_t reserved, int32_t id,
                           IProperties* properties) = 0;
    // Percent 0..100 of a progress kind.
    virtual bool OnProgress(IInterface* sender, int32_t kind, int32_t percent) = 0;
    virtual bool OnBufferLevel(IInterface* sender, int32_t suppress, int32_t level) = 0;
    // True: stop the operation of that code.
    virtual bool QueryAbort(IInterface* sender, int32_t operation) = 0;
    // Direction 0 write, 1 read; KB/s.
    virtual bool OnSpeed(IInterface* sender, int32_t direction, double speed) = 0;

protected:
    ~IFeedback() = default;
};

// The record handed in with the feedback.
struct SFeedbackSettings {
    int32_t reserved = 0;
    int32_t debug = 0;
};

// Write options (id 86): numbered values.
class IOptions : public IInterface {
public:
    virtual void SetValue(int32_t id, int64_t value) = 0;
    // 0 when the option has no value.
    virtual int64_t GetValue(int32_t id) = 0;
    virtual bool HasValue(int32_t id) = 0;
    // Entries (id 129) of the options that have a value.
    virtual IEnum* Enumerate() = 0;
    virtual IOptions* Clone() = 0;
    // An IOptionsListener (153), told (id, value) on every change.
    virtual void AddListener(IInterface* listener) = 0;
    virtual int32_t Reserved7() = 0;
    virtual void RemoveListener(IInterface* listener) = 0;

protected:
    ~IOptions() = default;
};

// An option entry (id 129).
class IOptionEntry : public IInterface {
public:
    virtual int32_t GetId() = 0;

protected:
    ~IOptionEntry() = default;
};

// Told of option changes (id 153).
class IOptionsListener : public IInterface {
public:
    virtual void OnOptionChanged(int32_t id, int64_t value) = 0;

protected:
    ~IOptionsListener() = default;
};

// Write option numbers.
enum EWriteOption : int32_t {
    eOptionSimulate = 1,
    eOptionCacheFirst = 2,
    eOptionVerify = 4,
    eOptionWriteMode = 5,
    eOptionRestricted = 9,
    eOptionSpeed = 14,
    eOptionAlwaysFormat = 17,
};

// Which options with which values a recorder and medium allow.
class IOptionsFilter : public IInterface {
public:
    virtual bool IsAllowed(int32_t id, int64_t value) = 0;
    // True and `out` = the nearest allowed value.
    virtual bool Correct(int32_t id, int64_t value, int64_t* out) = 0;
    virtual bool GetDefault(int32_t id, int64_t* out) = 0;

protected:
    ~IOptionsFilter() = default;
};

// A chain of filters (id 101): a value is allowed when every filter allows it.
class IOptionsFilterChain : public IOptionsFilter {
public:
    virtual void Append(IOptionsFilter* filter) = 0;

protected:
    ~IOptionsFilterChain() = default;
};

// Builds a filter of ranges (id 147).
class IOptionsFilterBuilder : public IInterface {
public:
    virtual void Begin() = 0;
    virtual void AddRule(int32_t id, int64_t low, int64_t high, int64_t defaultValue) = 0;
    virtual void End() = 0;
    // Referenced.
    virtual IOptionsFilter* GetFilter() = 0;

protected:
    ~IOptionsFilterBuilder() = default;
};

// Told when a filter provider changes (id 155).
class IOptionsFilterProviderListener : public IInterface {
public:
    virtual void OnFilterChanged(IInterface* provider) = 0;

protected:
    ~IOptionsFilterProviderListener() = default;
};

// What a recorder and its medium allow (id 154); listeners (155) hear of changes.
class IOptionsFilterProvider : public IInterface {
public:
    // Referenced.
    virtual IOptionsFilter* GetFilter() = 0;
    virtual void AddListener(IInterface* listener) = 0;
    virtual int32_t Reserved5() = 0;
    virtual void RemoveListener(IInterface* listener) = 0;

protected:
    ~IOptionsFilterProvider() = default;
};

// A list of filter-provider listeners (id 156).
class IOptionsFilterProviderAndListener : public IInterface {
public:
    virtual void AddListener(IInterface* listener) = 0;
    virtual void RemoveListener(IInterface* listener) = 0;
    // Tells every listener (155) that `provider` changed.
    virtual void Notify(IInterface* provider) = 0;

protected:
    ~IOptionsFilterProviderAndListener() = default;
};

// A recorder. The engine's default one writes an image file through a stdio: drive.
class IRecorder : public IInterface {
public:
    // Fills the 375-byte drive record; false when `record` is null.
    virtual bool GetDriveInfo(uint8_t* record) = 0;
    // The disc type of the medium in it; -1 none.
    virtual int32_t GetDiscType() = 0;
    // The disc type an image-file recorder plays; false for real drives or unknown types.
    virtual bool SetEmulatedDiscType(int32_t type) = 0;
    // The image file an image-file recorder writes.
    virtual bool SetImagePath(IString* path) = 0;
    // Referenced; null for real drives.
    virtual IString* GetImagePath() = 0;
    // The medium's capacity in 2048-byte blocks.
    virtual int64_t GetCapacityBlocks() = 0;

protected:
    ~IRecorder() = default;
};

// The status device (kind 2, 50): limits of file systems during prepare.
class IStatusDevice : public IInterface {
public:
    virtual int64_t GetLimit1() = 0;
    virtual int64_t GetLimit2() = 0;
    virtual int32_t GetDiscType() = 0;
    // An error report: kept in the error list and passed to the feedback as message -88.
    virtual void ReportError(IProperties* properties) = 0;

protected:
    ~IStatusDevice() = default;
};

// The manager's error list (id 19).
class IErrorList : public IInterface {
public:
    virtual void Add(IProperties* properties) = 0;
    virtual uint32_t GetCount() = 0;
    // Referenced, or null.
    virtual IProperties* GetAt(uint32_t index) = 0;
    virtual void Clear() = 0;

protected:
    ~IErrorList() = default;
};

// The writer of one session onto a recorder (id 88).
class ISessionedDiscImageWriter : public IInterface {
public:
    // The image creator (78) of the project to write; null clears it.
    virtual bool SetCreator(IInterface* creator) = 0;
    virtual bool SetRecorder(IRecorder* recorder, int32_t option) = 0;
    virtual void ClearRecorder() = 0;
    // The folder for spooled data (the manager's temporary-folder object).
    virtual bool SetTempFolder(IInterface* folder) = 0;
    virtual bool SetOptions(IOptions* options) = 0;
    // Lays the image out; false with the last error set when it cannot be written.
    virtual bool Prepare(IFeedback* feedback) = 0;
    // Writes the prepared session; false on a failure or an abort (message -56).
    virtual bool Write(IFeedback* feedback) = 0;
    // The recorder's image file, referenced; null without one.
    virtual IString* GetTargetPath() = 0;
    virtual void Reset() = 0;
    // The options the recorder set now allows, referenced.
    virtual IOptionsFilterProvider* GetOptionsFilterProvider() = 0;
    // Reads the session just written back against its checksum; false with message -59
    // (the first bad block as "LBA") when it differs or cannot be read.
    virtual bool VerifyMedium(IFeedback* feedback) = 0;

protected:
    ~ISessionedDiscImageWriter() = default;
};

// The creator's medium and space part (id 170).
class ICreatorSpace : public IInterface {
public:
    // Bytes usable on the attached recorder's medium.
    virtual int64_t GetUsableSize(int32_t first, int32_t second) = 0;
    // Bytes the file-system structures of that many files and folders take.
    virtual int64_t EstimateFileSystemSize(int64_t files, int64_t folders) = 0;
    virtual bool AttachRecorder(IRecorder* recorder) = 0;

protected:
    ~ICreatorSpace() = default;
};

// A file format of the serializer.
class IFileFormat : public IInterface {
public:
    virtual IString* GetIdentifier() = 0;
    virtual IString* GetDescription() = 0;
    // Extensions ("." + letters) as id 10.
    virtual IEnum* EnumerateExtensions() = 0;

protected:
    ~IFileFormat() = default;
};

// Saves and loads projects (id 110).
class ISerializer : public IInterface {
public:
    // Referenced, or null for an unknown key.
    virtual IFileFormat* GetFileFormat(IString* key) = 0;
    virtual bool Save(IInterface* project, IString* uri, IString* format, int32_t argument) = 0;
    // The project as interface `id` (53 or 89), or null.
    virtual IInterface* Load(IString* uri, int32_t id, IString* format, int32_t argument) = 0;

protected:
    ~ISerializer() = default;
};

} // namespace ursa
