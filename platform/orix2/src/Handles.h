#pragma once

#include "CDataTree.h"
#include "Object.h"

#include <memory>
#include <string>
#include <vector>

namespace orix2 {

class CImageSource;

// The library object of ORIX_Initialize.
class CLibrary : public ORIX_Object {
public:
    explicit CLibrary(int32_t version) : m_version(version) {}
    int32_t getVersion() const { return m_version; }

private:
    int32_t m_version;
};

// A disc: in a drive or the virtual disc of an image project. Its data component, when it
// has one, is a file tree that cursors walk.
class CDisc : public ORIX_Object {
public:
    // Component types in order (1 data, 2 audio, 4 video).
    virtual std::vector<int32_t> getComponents() = 0;
    virtual bool isVirtual() = 0;
    virtual bool isEmpty() = 0;
    virtual int32_t getMediumType() = 0;
    virtual int64_t getCapacityBytes() = 0;
    virtual double getUsedSpaceFraction() = 0;
    virtual int32_t getTrackCount() = 0;
    virtual std::u16string getTitle() = 0;
    virtual int32_t getMaxTitleLength() = 0;
    virtual int64_t getFreeBytesForFiles() = 0;
    // None without a data component.
    virtual std::shared_ptr<const CDataTree> getDataTree() = 0;

    bool hasComponent(int32_t type);
};

// The virtual disc of a disc image: read-only, its tracks those of the image.
class CImageDisc : public CDisc {
public:
    // None and `error` set when the image cannot be used.
    static CImageDisc* open(const std::string& path, int32_t& error);

    std::vector<int32_t> getComponents() override;
    bool isVirtual() override { return true; }
    bool isEmpty() override { return false; }
    int32_t getMediumType() override;
    int64_t getCapacityBytes() override;
    double getUsedSpaceFraction() override { return 1.0; }
    int32_t getTrackCount() override;
    std::u16string getTitle() override;
    int32_t getMaxTitleLength() override;
    int64_t getFreeBytesForFiles() override { return 0; }
    std::shared_ptr<const CDataTree> getDataTree() override { return m_tree; }

private:
    std::shared_ptr<CImageSource> m_source;
    std::shared_ptr<const CDataTree> m_tree;
    bool m_audio = false;
};

// A project; the disc-image kind has a source image and its virtual disc.
class CProject : public ORIX_Object {
public:
    explicit CProject(CLibrary* library) : m_library(library) {}

protected:
    Ref<CLibrary> m_library;
};

class CImageProject : public CProject {
public:
    using CProject::CProject;
    bool setSourceImage(const std::string& path);
    // With a reference for the caller; none without a source image.
    CImageDisc* getVirtualDisc();

private:
    Ref<CImageDisc> m_disc;
};

// A walk over the entries of one folder of a data tree.
class CDataCursor : public ORIX_Object {
public:
    CDataCursor(CDisc* disc, std::shared_ptr<const CDataTree> tree, const SEntry* folder, std::u16string folderPath);

    bool next();
    void reset() { m_index = -1; }
    // None outside the entries.
    const SEntry* current() const;
    // The current entry's path from the root; folders end with "/"; empty without one.
    std::u16string discPath() const;
    // A cursor over the current folder entry.
    CDataCursor* createSubCursor();
    const CDataTree& getTree() const { return *m_tree; }

private:
    Ref<CDisc> m_disc;
    std::shared_ptr<const CDataTree> m_tree;
    const SEntry* m_folder;
    std::u16string m_folderPath;
    int64_t m_index = -1;
};

// Reads the extents an extent URI names, and nothing outside them.
class CDataStream : public ORIX_Object {
public:
    CDataStream(SExtentUri uri) : m_uri(std::move(uri)) {}

    bool prepare();
    bool open();
    bool read(void* buffer, int64_t count, int64_t& done);
    bool seek(int64_t position);
    int64_t getPosition() const { return m_position; }
    int64_t getLength() const;
    bool isEnd() const { return m_position >= getLength(); }
    bool close();

private:
    SExtentUri m_uri;
    std::shared_ptr<CImageSource> m_source;
    size_t m_track = 0;
    bool m_prepared = false;
    bool m_open = false;
    int64_t m_position = 0;
    std::vector<uint8_t> m_block;
};

} // namespace orix2
