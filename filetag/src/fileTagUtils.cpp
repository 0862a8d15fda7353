#include "filetag/fileTagUtils.h"

#include "tessel/CBufferedIOStream.h"

#include "tessel/CDataInStream.h"
#include "tessel/CException.h"
#include "tessel/CFileError.h"
#include "tessel/CMemoryBlock.h"
#include "tessel/IPathes.h"
#include "tessel/IStreamManager.h"
#include "tessel/stringConv.h"

#include <climits>
#include <cstring>

using namespace tessel;

namespace filetag {

String fromTagLibString(const TagLib::String& text) {
    if (text.isLatin1()) {
        std::string bytes = text.to8Bit(false);
        return fromCodePage(bytes.data(), int32_t(bytes.size()));
    }
    std::string utf8 = text.to8Bit(true);
    return fromUTF8(utf8.data(), int32_t(utf8.size()));
}

TagLib::String toTagLibString(const String& text) {
    String utf8 = toUTF8(text);
    return TagLib::String(std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength())),
                          TagLib::String::UTF8);
}

std::string toTagLibFileName(const IURI& uri) {
    String path = toUTF8(getPathes()->toNativePath(uri, false));
    return std::string(reinterpret_cast<const char*>(path->getData()), size_t(path->getByteLength()));
}

P<IMemoryBlock> createMemoryBlock(int size, IMemoryManager* manager) {
    if (size < 1)
        return nullptr;
    if (manager)
        return manager->allocate(size);
    return make<CMemoryBlock>(size);
}

P<IMemoryBlock> copyToMemoryBlock(const void* data, int size, IMemoryManager* manager) {
    if (size <= 0 || !data)
        return nullptr;
    P<IMemoryBlock> block = createMemoryBlock(size, manager);
    std::memcpy(block->getData(), data, size_t(size));
    return block;
}

P<IMemoryBlock> readFileIntoMemoryBlock(const IURI& uri, IMemoryManager* manager) {
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    int64_t size = stream->getSize();
    if (size <= 0)
        return nullptr;
    // Blocks are 32-bit; a picture beyond that is no picture we could store.
    if (size > INT32_MAX)
        throw CFileError(String(u"The file '%URI%' is too large."), &uri);
    P<IMemoryBlock> block = createMemoryBlock(int(size), manager);
    stream->readExactly(block->getData(), int32_t(size));
    stream->close();
    return block;
}

bool isValidMimeType(const String& text) {
    try {
        CMimeType mimeType(text);
        return true;
    } catch (const CException&) {
        return false;
    }
}

P<CMimeType> guessPictureMimeType(const void* data, int size, IMemoryManager* manager) {
    P<CBufferedIOStream> stream = make<CBufferedIOStream>(manager);
    stream->write(data, int32_t(size));
    return guessMimeType(stream);
}

P<CMimeType> guessMimeType(IInStream* stream) {
    if (!stream)
        return nullptr;
    // The longest signature read is the JFIF one: the first byte and ten more.
    uint8_t bytes[11];
    P<CDataInStream> input = make<CDataInStream>(stream);
    int32_t count = input->read(bytes, int32_t(sizeof(bytes)));
    if (count < 1)
        return nullptr;
    auto matches = [&](int32_t needAfterFirst, const uint8_t* expected, int32_t length) {
        if (count - 1 < needAfterFirst)
            return false;
        return std::memcmp(bytes + 1, expected, size_t(length)) == 0;
    };
    switch (bytes[0]) {
    case 0xFF: {
        static const uint8_t start[] = {0xD8, 0xFF, 0xE0};
        if (count - 1 < 10 || std::memcmp(bytes + 1, start, 3) != 0 || std::memcmp(bytes + 6, "JFIF", 4) != 0)
            return nullptr;
        return make<CMimeType>(String(u"image"), String(u"jpeg"));
    }
    case 0x89:
        if (!matches(4, reinterpret_cast<const uint8_t*>("PNG"), 3))
            return nullptr;
        return make<CMimeType>(String(u"image"), String(u"png"));
    case 'B':
        if (!matches(1, reinterpret_cast<const uint8_t*>("M"), 1))
            return nullptr;
        return make<CMimeType>(String(u"image"), String(u"bmp"));
    case 'G':
        if (!matches(5, reinterpret_cast<const uint8_t*>("IF"), 2))
            return nullptr;
        return make<CMimeType>(String(u"image"), String(u"gif"));
    default:
        return nullptr;
    }
}

String mimeTypeText(const CMimeType& mimeType) {
    CMimeType copy(mimeType);
    return copy.toString();
}

} // namespace filetag
