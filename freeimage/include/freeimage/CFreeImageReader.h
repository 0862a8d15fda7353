#pragma once

#include "freeimage/IFreeImageErrorListener.h"
#include "freeimage/IFreeImageReader.h"

#include "tessel/CObject.h"
#include "tessel/ILog.h"
#include "tessel/IMemoryManager.h"
#include "tessel/IMutex.h"

#include <map>
#include <string>

struct FIBITMAP;
struct FIMEMORY;

namespace freeimage {

class CFreeImageReader : public tessel::CObject, public virtual IFreeImageReader, public virtual IFreeImageErrorListener {
public:
    // Over a memory block the caller keeps alive.
    CFreeImageReader(tessel::IMutex* lock, tessel::ILog* log, const void* data, int64_t size);
    // Over a file; the memory manager, when given, lends the buffer of the type detection.
    CFreeImageReader(tessel::IMutex* lock, tessel::ILog* log, const tessel::String& path,
                     tessel::IMemoryManager* memory);
    ~CFreeImageReader() override;

    void open(bool alpha) override;
    void openOnlyMetadata() override;
    void setRotation(int32_t orientation) override;
    void setRotationAngle(double angle) override;
    int32_t getFullWidth() override { return m_fullWidth; }
    int32_t getFullHeight() override { return m_fullHeight; }
    int32_t getWidth() override;
    int32_t getHeight() override;
    void setTargetSize(int32_t width, int32_t height, bool enlarge, bool fit) override;
    void setCropRect(double x, double y, double width, double height) override;
    tessel::P<tessel::gui::IRGBAPixelFormat> getPixelFormat() override;
    void copyPixels(uint8_t* buffer, int32_t lineDistance) override;
    tessel::P<tessel::gui::IImage> createImage() override;
    void close() override;
    tessel::String getLastError() override;
    tessel::String getDateTime() override;
    tessel::String getModel() override;
    int32_t getOrientation() override;
    void setBorderAlpha(int32_t alpha) override;
    SImageRect getImageRect() override;

    void onError(int format, const char* message) override;
    tessel::String getFreeImageError();

    // "file:///..." for a file, "Memory block (N bytes)" for memory.
    std::string describeSource() const;

    // The source's bytes scaled from (sw x sh) into (dw x dh), 4 bytes a pixel, bilinear
    // with 20-bit positions and 7-bit weights; first and last pixels fall on the source's.
    // A row pointer function gives source row r (top-down).
    static void scaleBilinear(const uint8_t* const* sourceRows, int32_t sw, int32_t sh, uint8_t* destination,
                              int64_t lineDistance, int32_t dw, int32_t dh);

private:
    bool openInt(bool metadataOnly);
    bool loadFile(int format, int flags);
    // False, with the reason recorded, for a header that claims too many pixels.
    template <class Load> bool acceptsSize(int format, Load load);
    int detectFromContent();
    int loadFlags(int format, bool metadataOnly) const;
    void readTags(FIBITMAP* bitmap, int model);
    void computeLayout();
    void unload();
    void fail(const std::string& text);
    void copy24(uint8_t* buffer, int64_t lineDistance);
    void copy32(uint8_t* buffer, int64_t lineDistance);

    tessel::P<tessel::IMutex> m_lock;
    tessel::P<tessel::ILog> m_log;
    bool m_isMemory = false;
    std::string m_path;
    const uint8_t* m_data = nullptr;
    int64_t m_size = 0;
    tessel::P<tessel::IMemoryManager> m_memory;
    FIBITMAP* m_bitmap = nullptr;
    FIMEMORY* m_stream = nullptr;
    bool m_lockHeld = false;
    int m_format = -1;
    int32_t m_bytesPerPixel = 4;
    bool m_alpha = true;
    std::map<std::string, std::string> m_texts;
    std::map<std::string, int64_t> m_numbers;
    double m_cropX = 0, m_cropY = 0, m_cropWidthFactor = 1, m_cropHeightFactor = 1;
    int32_t m_targetWidth = 0, m_targetHeight = 0;
    bool m_enlarge = true;
    bool m_fit = false;
    double m_rotation = 0;
    uint8_t m_borderAlpha = 255;
    int32_t m_pictureWidth = 0, m_pictureHeight = 0;
    int32_t m_cropLeft = 0, m_cropTop = 0, m_cropWidth = 0, m_cropHeight = 0;
    int32_t m_scaledWidth = 0, m_scaledHeight = 0;
    int32_t m_offsetX = 0, m_offsetY = 0;
    int32_t m_fullWidth = 0, m_fullHeight = 0;
    std::string m_lastError;
    std::string m_freeImageError;
};

} // namespace freeimage
