#include "ImageHarnessSupport.h"
#include "../FuzzTarget.h"

#include "freeimage/CError.h"
#include "freeimage/CFreeImageFactory.h"

#include <vector>

// A picture in memory, read the way a preview does: its last byte also picks alpha, a
// target size with its flags, a crop and a turn (so that seeds stay whole pictures); the
// picture is copied out, then its tags read.
TAVISTREL_FUZZ_TARGET(freeimage) {
    if (size < 1)
        return;
    fuzz::registerImageServices();
    static tessel::P<freeimage::IFreeImageFactory> factory = tessel::make<freeimage::CFreeImageFactory>();
    const uint8_t options = data[size - 1];
    const uint8_t* picture = data;
    const size_t length = size > fuzz::kMaxInput ? fuzz::kMaxInput : size;
    tessel::P<freeimage::IFreeImageReader> reader = factory->createReader(picture, int64_t(length));
    if (options & 2)
        reader->setTargetSize(64, 48, (options & 4) != 0, (options & 8) != 0);
    if (options & 16)
        reader->setCropRect(0.25, 0.1, 0.5, 0.8);
    if (options & 32)
        reader->setRotation(2);
    try {
        reader->open((options & 1) != 0);
        const int32_t width = reader->getWidth();
        const int32_t height = reader->getHeight();
        const int32_t bytes = reader->getPixelFormat()->getBitsPerPixel() / 8;
        if (width > 0 && height > 0 && int64_t(width) * height <= (int64_t(1) << 26)) {
            std::vector<uint8_t> buffer(size_t(width) * size_t(height) * size_t(bytes));
            reader->copyPixels(buffer.data(), width * bytes);
            if (options & 64)
                reader->createImage();
        }
        reader->close();
    } catch (const freeimage::CError&) {
    }
    reader->getLastError();
    reader->openOnlyMetadata();
    reader->getDateTime();
    reader->getModel();
    reader->getOrientation();
}
