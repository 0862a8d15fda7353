#include "tessel/gui/format/gif/CGIFImageLoader.h"

#include "tessel/CArray.h"
#include "tessel/CBitWriter.h"
#include "tessel/CDataInStream.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CLZWDecoder.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/gui/CRGBAImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tessel::gui::format::gif {

namespace {

const char16_t kIgnoreExtension[] = u"tessel.gui.CGIFImageLoader.ignoreExtension";
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr int kMaxCodeBits = 12;
constexpr int32_t kIndexBufferStep = 8192;
// Files up to this size are read into memory whole before they are decoded.
constexpr int64_t kWholeReadLimit = int64_t(256) << 20;

bool ignoresExtension(IValueList* options) {
    return options && options->getBool(String(kIgnoreExtension), false);
}

bool hasGifExtension(const IURI* uri) {
    return uri && uri->isExtension(String(u".gif"));
}

// Colours as 32-bit values with the bytes red, green, blue and 0.
std::vector<uint32_t> readColorTable(IDataInStream* in, int bits) {
    std::vector<uint32_t> table(size_t(1) << bits);
    uint8_t rgb[3];
    for (uint32_t& color : table) {
        in->readExactly(rgb, 3);
        color = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
    }
    return table;
}

struct Header {
    std::vector<uint32_t> table;
    int tableBits = 0;
    bool localTable = false;
    uint8_t background = 0;
    bool graphicControl = false;
    uint8_t controlFlags = 0;
    uint8_t transparentIndex = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    int minCodeSize = 0;
};

// Everything up to the image data. Data that end before the image descriptor make the
// file corrupted: it holds no image.
void readHeader(IDataInStream* in, const IURI* uri, Header& header) {
    uint8_t signature[3];
    in->readExactly(signature, 3);
    if (std::memcmp(signature, "GIF", 3) != 0)
        throw CFileCorruptedError(uri);
    in->skipExactly(3);
    in->readUInt16();
    in->readUInt16();
    const uint8_t screenFlags = in->readUInt8();
    header.background = in->readUInt8();
    in->readUInt8();
    header.tableBits = (screenFlags & 7) + 1;
    if (screenFlags & 0x80)
        header.table = readColorTable(in, header.tableBits);

    uint8_t next = in->readUInt8();
    while (next == kExtensionIntroducer) {
        const uint8_t label = in->readUInt8();
        for (uint8_t size = in->readUInt8(); size != 0; size = in->readUInt8()) {
            if (label == kGraphicControlLabel && size >= 4) {
                header.controlFlags = in->readUInt8();
                in->readUInt16();
                header.transparentIndex = in->readUInt8();
                header.graphicControl = true;
                in->skipExactly(size - 4);
            } else {
                in->skipExactly(size);
            }
        }
        next = in->readUInt8();
    }
    if (next != kImageSeparator)
        throw CFileCorruptedError(uri);
    in->readUInt16();
    in->readUInt16();
    header.width = in->readUInt16();
    header.height = in->readUInt16();
    const uint8_t imageFlags = in->readUInt8();
    header.interlaced = (imageFlags & 0x40) != 0;
    if (imageFlags & 0x80) {
        header.tableBits = (imageFlags & 7) + 1;
        header.table = readColorTable(in, header.tableBits);
        header.localTable = true;
    }
    header.minCodeSize = in->readUInt8();
}

// The colour indices of the image, each in tableBits bits, most significant bit first.
P<CBitWriter> decodeIndices(IDataInStream* in, const IURI* uri, const Header& header, int64_t needed) {
    if (header.minCodeSize < 1 || header.minCodeSize >= kMaxCodeBits)
        throw CFileCorruptedError(uri);
    const int64_t neededBytes = (needed * header.tableBits + 7) / 8;
    P<CBitWriter> output = make<CBitWriter>(CBitReader::kMostSignificantFirst,
                                            int32_t(std::max<int64_t>(kIndexBufferStep, neededBytes + 1)));
    CLZWDecoder decoder(kMaxCodeBits, (1 << header.minCodeSize) - 1, header.minCodeSize + 1, header.tableBits);
    decoder.setOutput(output.get());
    // A code may span two data sub-blocks: the bytes of an unfinished code stay in front.
    std::vector<uint8_t> buffer;
    int64_t bitPosition = 0;
    int64_t decoded = 0;
    for (uint8_t size = in->readUInt8(); size != 0; size = in->readUInt8()) {
        buffer.erase(buffer.begin(), buffer.begin() + ptrdiff_t(bitPosition / 8));
        const size_t kept = buffer.size();
        buffer.resize(kept + size);
        in->readExactly(buffer.data() + kept, size);
        decoder.getReader().reset(buffer.data(), int32_t(buffer.size()), CBitReader::kLeastSignificantFirst,
                                  uint64_t(bitPosition % 8));
        decoded += decoder.decode(int32_t(buffer.size()));
        bitPosition = decoder.getReader().getBitPosition();
        // The decoder stops early, with room for another code, only at the end code.
        const bool ended = (bitPosition + decoder.getCurrentCodeBits() + 7) / 8 <= int64_t(buffer.size());
        if (ended || decoded >= needed)
            break;
    }
    if (decoded < needed)
        throw CEndOfStreamError(uri);
    return output;
}

} // namespace

P<IImage> CGIFImageLoader::decode(IInStream* stream) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CGIFImageLoader::decode");
    P<IURI> uri = stream->getURI();
    // The data comes in sub-blocks of at most 255 bytes: a file of known, modest size is
    // read at once rather than in a call or two per sub-block.
    P<IInStream> source = stream;
    int64_t size = -1;
    try {
        size = stream->getSize();
    } catch (const CException&) {
        // A stream that cannot tell is read as it comes.
    }
    if (size > 0 && size <= kWholeReadLimit) {
        P<CMemoryIOStream> whole = make<CMemoryIOStream>();
        whole->copyFrom(stream, nullptr, 1 << 20, nullptr);
        whole->seek(0);
        source = whole;
    }
    P<CDataInStream> in = make<CDataInStream>(source.get());
    Header header;
    try {
        readHeader(in.get(), uri.get(), header);
    } catch (const CEndOfStreamError&) {
        throw CFileCorruptedError(uri.get());
    }
    if (header.tableBits < 1 || header.tableBits > 8)
        throw CFileFormatNotSupportedError(uri.get());
    if (header.table.empty())
        throw CFileCorruptedError(uri.get());
    const int64_t pixels = int64_t(header.width) * header.height;
    if (pixels * 4 > CRGBAImage::kMaxBufferSize)
        throw CError(u"The image is too large.");

    P<CBitWriter> indices = decodeIndices(in.get(), uri.get(), header, pixels);

    bool transparent;
    uint8_t transparentIndex;
    if (header.graphicControl) {
        transparent = (header.controlFlags & 1) != 0;
        transparentIndex = header.transparentIndex;
    } else {
        transparent = header.localTable;
        transparentIndex = header.background;
    }

    P<CRGBAImage> image =
        make<CRGBAImage>(CSize{header.width, header.height}, CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
    CBitReader reader(indices->getData(), indices->getByteCount(), CBitReader::kMostSignificantFirst);
    // Each index's pixel, transparency applied, as the image's four bytes.
    uint8_t colors[256][4];
    for (uint32_t index = 0; index < 256; ++index) {
        const uint32_t color = transparent && index == transparentIndex ? 0
                               : index < header.table.size()    ? header.table[index] | 0xFF000000u
                                                                : 0;
        for (int k = 0; k < 4; ++k)
            colors[index][k] = uint8_t(color >> (8 * k));
    }
    // Eight-bit indices are whole bytes.
    const uint8_t* bytes = header.tableBits == 8 ? indices->getData() : nullptr;
    int64_t next = 0;
    const int32_t passStart[4] = {0, 4, 2, 1};
    const int32_t passStep[4] = {8, 8, 4, 2};
    const int passes = header.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int32_t first = header.interlaced ? passStart[pass] : 0;
        const int32_t step = header.interlaced ? passStep[pass] : 1;
        for (int32_t y = first; y < header.height; y += step) {
            auto* row = reinterpret_cast<uint8_t*>(image->getFirstRow() + int64_t(y) * image->getStride());
            if (bytes) {
                for (int32_t x = 0; x < header.width; ++x)
                    std::memcpy(row + x * 4, colors[bytes[next++]], 4);
                continue;
            }
            for (int32_t x = 0; x < header.width; ++x)
                std::memcpy(row + x * 4, colors[reader.readBits(header.tableBits)], 4);
        }
    }
    return image;
}

P<IImage> CGIFImageLoader::tryLoad(IInStream* stream, IValueList* options, bool) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CGIFImageLoader::tryLoad");
    P<IURI> uri = stream->getURI();
    if (!hasGifExtension(uri.get()) && !ignoresExtension(options))
        return nullptr;
    return decode(stream);
}

P<IImage> CGIFImageLoader::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (!hasGifExtension(&uri) && !ignoresExtension(options))
        return nullptr;
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    return tryLoad(stream.get(), options, flag);
}

P<IImage> CGIFImageLoader::load(IInStream* stream, IValueList* options, bool flag) {
    if (P<IImage> image = tryLoad(stream, options, flag))
        return image;
    throw CFileFormatNotSupportedError(stream->getURI().get());
}

P<IImage> CGIFImageLoader::load(const IURI& uri, IValueList* options, bool flag) {
    if (!hasGifExtension(&uri) && !ignoresExtension(options))
        return nullptr;
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    return load(stream.get(), options, flag);
}

P<IConstEnum> CGIFImageLoader::getExtensions() {
    P<IArray> list = make<CArray>(10);
    list->add(String(u".gif").get());
    return list->getConstEnum();
}

} // namespace tessel::gui::format::gif
