#pragma once

#include "ImageTestSupport.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IInStream.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/gui/IImageLoader.h"

#include <string>
#include <vector>

// A one-way input stream over bytes, with an optional URI.
class CBytesInStream : public tessel::CObject, public virtual tessel::IInStream {
public:
    CBytesInStream(std::string bytes, tessel::P<tessel::IURI> uri = nullptr)
        : m_bytes(std::move(bytes)), m_uri(std::move(uri)) {}

    int64_t getPosition() override { return int64_t(m_position); }
    int64_t getSize() override { return int64_t(m_bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    tessel::P<tessel::IURI> getURI() override { return m_uri; }
    void readExactly(void* buffer, int32_t count) override {
        if (read(buffer, count) != count)
            throw tessel::CEndOfStreamError(m_uri.get());
    }
    int32_t read(void* buffer, int32_t count) override {
        const size_t n = std::min(size_t(count), m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return int32_t(n);
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExactly(int32_t count) override { skip(count); }
    int32_t skip(int32_t count) override {
        const size_t n = std::min(size_t(count), m_bytes.size() - m_position);
        m_position += n;
        return int32_t(n);
    }
    int32_t skipSome(int32_t count) override { return skip(count); }
    bool isEnd() override { return m_position >= m_bytes.size(); }

private:
    std::string m_bytes;
    tessel::P<tessel::IURI> m_uri;
    size_t m_position = 0;
};

// A loader that reads one byte and accepts it when it is its magic letter; by URI it accepts
// file names that start with the letter. It records what it was asked.
class CFakeLoader : public tessel::CObject, public virtual tessel::gui::IImageLoader {
public:
    CFakeLoader(char magic, std::vector<const char16_t*> extensions) : m_magic(magic), m_extensions(extensions) {}

    std::vector<tessel::IInStream*> streams; // the stream objects handed over
    std::vector<int> firstBytes;            // what each stream attempt read first (-1 at the end)
    int uriAttempts = 0;

    tessel::P<tessel::gui::IImage> tryLoad(tessel::IInStream* stream, tessel::IValueList*, bool) override {
        streams.push_back(stream);
        uint8_t byte = 0;
        const bool read = stream->read(&byte, 1) == 1;
        firstBytes.push_back(read ? byte : -1);
        return read && byte == uint8_t(m_magic) ? image() : nullptr;
    }
    tessel::P<tessel::gui::IImage> tryLoad(const tessel::IURI& uri, tessel::IValueList*, bool) override {
        ++uriAttempts;
        const tessel::String name = uri.getFileName();
        return name->getLength() > 0 && name->charAt(0) == char32_t(m_magic) ? image() : nullptr;
    }
    tessel::P<tessel::gui::IImage> load(tessel::IInStream* stream, tessel::IValueList* options, bool flag) override {
        if (auto result = tryLoad(stream, options, flag))
            return result;
        throw tessel::CFileFormatNotSupportedError(stream->getURI().get());
    }
    tessel::P<tessel::gui::IImage> load(const tessel::IURI& uri, tessel::IValueList* options, bool flag) override {
        if (auto result = tryLoad(uri, options, flag))
            return result;
        throw tessel::CFileFormatNotSupportedError(&uri);
    }
    tessel::P<tessel::IConstEnum> getExtensions() override {
        tessel::P<tessel::IArray> list = tessel::make<tessel::CArray>(10);
        for (const char16_t* extension : m_extensions)
            list->add(tessel::String(extension).get());
        return list->getConstEnum();
    }

    // The image this loader makes: one pixel whose red byte is the magic letter.
    tessel::P<tessel::gui::IImage> image() {
        return imageFrom(formatRGBA(), 1, 1, {uint8_t(m_magic), 0, 0, 255});
    }

private:
    char m_magic;
    std::vector<const char16_t*> m_extensions;
};
