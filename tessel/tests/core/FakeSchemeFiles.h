#pragma once

#include "tessel/CMemoryIOStream.h"
#include "tessel/CObject.h"
#include "tessel/CURIError.h"
#include "tessel/IFileInformation.h"
#include "tessel/IFileObject.h"
#include "tessel/IFileObjectCursor.h"
#include "tessel/IFileSystemVolume.h"
#include "tessel/IIcon.h"
#include "tessel/IFileSystem.h"
#include "tessel/IFileSystemManager.h"
#include "tessel/IStreamManager.h"
#include "tessel/IURI.h"
#include "tessel/stringConv.h"

#include <map>
#include <string>
#include <vector>

// Files of a "fake" scheme held in memory: a file system that writes down which of its
// operations ran and a stream factory that serves the files' bytes. Registered with the
// process-wide managers for as long as the object lives.
namespace fakescheme {

using namespace tessel;

inline std::string utf8(const String& text) {
    if (text->isNull())
        return {};
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

struct SFile {
    std::string name;
    std::string bytes;
};

class CFileObject : public CObject, public virtual IFileObject {
public:
    CFileObject(P<IURI> uri, SFile file) : m_uri(std::move(uri)), m_file(std::move(file)) {}
    int32_t getType() override { return 0; }
    bool isFile() override { return true; }
    bool isFolder() override { return false; }
    bool hasSubFolders() override { return false; }
    bool isFileSystemAncestor() override { return false; }
    String getName() override { return fromUTF8(m_file.name.c_str(), int32_t(m_file.name.size())); }
    int64_t getSize() override { return int64_t(m_file.bytes.size()); }
    int64_t getAccessedTimeMicros() override { return -1; }
    int64_t getModifiedTimeMicros() override { return -1; }
    int64_t getCreatedTimeMicros() override { return -1; }
    void setCreatedTimeMicros(int64_t) override {}
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t) override {}
    P<IURI> getURI() override { return m_uri; }
    P<IURI> getIconURI(bool) override { return nullptr; }
    String getTypeName() override { return String(u""); }

private:
    P<IURI> m_uri;
    SFile m_file;
};

class CFileSystem : public CObject, public virtual IFileSystem {
public:
    bool isURISupported(const IURI& uri) override { return uri.isScheme(u"fake"); }
    bool isVolumeIDSupported(const String&) override { return false; }
    P<IFileSystemVolume> getVolume(const IURI&) override { return nullptr; }
    P<IFileSystemVolume> getVolumeByID(const String&) override { return nullptr; }
    P<IConstEnum> getVolumes(const String&) override { return nullptr; }
    void addFrailVolumeListener(IFileSystemVolumeListener*) override {}
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(IFileSystemVolumeListener*) override {}
    int64_t getAvailableSpace(const IURI&) override { return 0; }
    P<IConstEnum> getRootURIs() override { return nullptr; }
    P<IConstEnum> getURIChain(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> createFolderCursor(const IURI&, const String&) override { return nullptr; }
    P<IFileObjectCursor> createFolderCursor(const IURI&) override { return nullptr; }
    bool isVirtualURI(const IURI&) override { return true; }
    P<IFileObject> getFileObject(const IURI& uri) override {
        note("getFileObject", uri);
        auto found = files.find(path(uri));
        if (found == files.end())
            return nullptr;
        return make<CFileObject>(uri.clone(), found->second);
    }
    P<IIcon> getIcon() override { return nullptr; }
    P<IStreamFactory> getStreamFactory(IBase*) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI& uri) override { return note("getFileInformation", uri), nullptr; }
    void copyFile(const IURI& source, const IURI&, bool, ICopyFileProgessListener*) override { note("copyFile", source); }
    bool deleteFile(const IURI& uri, bool undoable) override {
        return note(undoable ? "trashFile" : "deleteFile", uri), true;
    }
    bool deleteFolder(const IURI& uri, bool undoable) override {
        return note(undoable ? "trashFolder" : "deleteFolder", uri), true;
    }
    bool deleteNonEmptyFolder(const IURI& uri, bool) override { return note("deleteNonEmptyFolder", uri), true; }
    bool createFolder(const IURI& uri, bool) override { return note("createFolder", uri), true; }

    static std::string path(const IURI& uri) { return utf8(uri.getPath()); }

    // Keyed by decoded path.
    std::map<std::string, SFile> files;
    std::vector<std::string> log;

private:
    int note(const char* operation, const IURI& uri) {
        log.push_back(std::string(operation) + " " + path(uri));
        return 0;
    }
};

class CStreamFactory : public CObject, public virtual IStreamFactory {
public:
    explicit CStreamFactory(CFileSystem& files) : m_files(files) {}

    P<IInStream> tryCreateInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<IInStream> createInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t) override { return open(uri); }
    P<IOutStream> tryCreateOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IOutStream> createOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> tryCreateIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> createIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> createResetableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }

private:
    P<CMemoryIOStream> open(const IURI& uri) {
        if (!uri.isScheme(u"fake"))
            return nullptr;
        auto found = m_files.files.find(CFileSystem::path(uri));
        if (found == m_files.files.end())
            return nullptr;
        P<CMemoryIOStream> stream = make<CMemoryIOStream>();
        const std::string& bytes = found->second.bytes;
        if (!bytes.empty())
            stream->write(bytes.data(), int32_t(bytes.size()));
        stream->seek(0);
        return stream;
    }

    CFileSystem& m_files;
};

// The fake scheme for the life of one test.
class CRegistration {
public:
    CRegistration() : fileSystem(make<CFileSystem>()), streams(make<CStreamFactory>(*fileSystem)) {
        getFileSystemManager()->addFileSystem(fileSystem.get());
        getStreamManager()->addStreamFactory(streams);
    }
    ~CRegistration() {
        getStreamManager()->removeStreamFactory(streams);
        getFileSystemManager()->removeFileSystem(fileSystem.get());
    }
    CRegistration(const CRegistration&) = delete;
    CRegistration& operator=(const CRegistration&) = delete;

    P<CFileSystem> fileSystem;
    P<IStreamFactory> streams;
};

} // namespace fakescheme
