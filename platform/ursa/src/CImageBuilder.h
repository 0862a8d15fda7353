#pragma once

// Lays a data project out as an ISO 9660 image with libisofs.

#include "ursa/IProject.h"

#include <libisofs/libisofs.h>

#include <cstdint>
#include <memory>
#include <string>

struct isoburn_imgen_opts;

namespace ursa::engine {

void initIsoLibraries();

// The file systems a project's kinds ask for on a disc type.
struct SFileSystems {
    int level = 2;
    bool joliet = true;
    bool rockRidge = true;
    bool relaxed = false;
    // Kinds the engine cannot write yet (UDF).
    bool unsupported = false;
};
SFileSystems fileSystemsOf(IDataComponent* data, int32_t discType);

// The boot entry parsed from its type text.
struct SBootSettings {
    bool valid = false;
    int emulation = 0; // ELTORITO_NO_EMUL, ELTORITO_FLOPPY_EMUL, ELTORITO_HARD_DISC_EMUL
    int loadSectors = 4;
};
SBootSettings parseBootType(const std::string& type);

// One layout of a project: a libisofs tree whose files read the project's sources.
class CImageLayout {
public:
    // Null with the last error set (-67 unsupported kinds, -43 otherwise).
    static std::unique_ptr<CImageLayout> create(IDataProject* project, int32_t discType);
    ~CImageLayout();
    CImageLayout(const CImageLayout&) = delete;
    CImageLayout& operator=(const CImageLayout&) = delete;

    IsoImage* image() const { return m_image; }
    const SFileSystems& fileSystems() const { return m_fileSystems; }
    // New libisofs write options for a first session; null on a failure.
    IsoWriteOpts* writeOptions() const;
    void applyTo(isoburn_imgen_opts* options) const;
    // The bytes of the first-session image; -1 on a failure.
    int64_t imageSize();
    // Writes the first-session image to a file descriptor; false on a failure.
    bool writeTo(int fd);

private:
    CImageLayout() = default;

    IsoImage* m_image = nullptr;
    SFileSystems m_fileSystems;
    int64_t m_size = -1;
};

// The bytes a project's image takes, estimated from its tree without reading a file.
int64_t estimateImageSize(IDataProject* project);
int64_t estimateFileSystemSize(int64_t files, int64_t folders);

} // namespace ursa::engine
