// Times one operation of the base library on data that bench/base.sh made, and prints
// the seconds it took. The script runs each operation and its outside tool side by side.
#include "tessel/CBase64InStream.h"
#include "tessel/CBase64OutStream.h"
#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/CJsonPrinter.h"
#include "tessel/CString.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/CURI.h"
#include "tessel/CXmlDocument.h"
#include "tessel/IConstEnum.h"
#include "tessel/IFileSystem.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IPathes.h"
#include "tessel/IStreamFactory.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/archive/IArchiveFileSystem.h"
#include "tessel/archive/IArchiveInStream.h"
#include "tessel/archive/zip/CZipReader.h"
#include "tessel/gui/IImage.h"
#include "tessel/gui/format/gif/CGIFImageLoader.h"
#include "tessel/gui/format/jpg/CJPGLoader.h"
#include "tessel/gui/format/mng/CMNGLoader.h"
#include "tessel/gui/services.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CDiskStreamFactory.h"
#include "tessel/win32/CFileSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace tessel;

namespace {

P<IURI> uriOf(const std::string& path) {
    return getPathes()->toURI(fromUTF8(path.c_str()));
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<String> readStrings(const std::string& path) {
    std::vector<String> texts;
    for (const std::string& line : readLines(path))
        texts.push_back(fromUTF8(line.c_str(), int32_t(line.size())));
    return texts;
}

double timed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void copyStream(IInStream* from, IOutStream* to) {
    std::vector<uint8_t> buffer(1 << 20);
    for (;;) {
        const int32_t got = from->read(buffer.data(), int32_t(buffer.size()));
        if (got <= 0)
            break;
        to->write(buffer.data(), got);
    }
}

P<IStreamFactory> diskStreams() {
    return make<win32::CDiskStreamFactory>();
}

std::vector<std::string> filesIn(const std::string& folder, const char* extension) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == extension)
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void extractZip(const std::string& zip, const std::string& target) {
    P<archive::zip::CZipReader> reader = make<archive::zip::CZipReader>();
    reader->loadURI(*uriOf(zip));
    std::vector<uint8_t> buffer(1 << 16);
    for (P<IConstEnum> uris = reader->getFileSystem()->getRootURIs(); uris->hasMoreElements();) {
        P<IURI> uri = P<IURI>(dynamic_cast<IURI*>(uris->next().get()));
        P<archive::IArchiveInStream> stream = reader->createEntryStream(*uri);
        if (!stream)
            continue;
        const String name = toUTF8(uri->getPath());
        const std::string path = target + std::string(reinterpret_cast<const char*>(name->getData()),
                                                      size_t(name->getByteLength()));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (;;) {
            const int32_t got = stream->read(buffer.data(), int32_t(buffer.size()));
            if (got <= 0)
                break;
            if (::write(fd, buffer.data(), size_t(got)) != got)
                throw std::runtime_error("write failed");
        }
        ::close(fd);
    }
}

void copyTree(IFileSystem* files, const std::string& source, const std::string& target) {
    files->createFolder(*uriOf(target + "/"), true);
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory())
            copyTree(files, source + "/" + name, target + "/" + name);
        else
            files->copyFile(*uriOf(source + "/" + name), *uriOf(target + "/" + name), false, nullptr);
    }
}

void decodeImages(gui::IImageLoader* loader, const std::string& folder, const char* extension) {
    for (const std::string& path : filesIn(folder, extension)) {
        P<gui::IImage> image = loader->load(*uriOf(path), nullptr, false);
        if (!image)
            throw std::runtime_error("no image");
    }
}

int usage() {
    std::fprintf(stderr, "usage: base_bench OPERATION ARGUMENTS...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string op = argv[1];
    const std::string a = argv[2];
    const std::string b = argc > 3 ? argv[3] : "";
    double seconds = 0;
    try {
        if (op == "json-parse") {
            const std::vector<String> lines = readStrings(a);
            seconds = timed([&] {
                P<CJsonParser> parser = make<CJsonParser>();
                for (const String& line : lines)
                    parser->parse(line);
            });
        } else if (op == "json-print") {
            const std::vector<String> lines = readStrings(a);
            std::vector<P<IVariant>> values;
            P<CJsonParser> parser = make<CJsonParser>();
            for (const String& line : lines)
                values.push_back(parser->parse(line));
            seconds = timed([&] {
                P<CJsonPrinter> printer = make<CJsonPrinter>(false);
                for (const P<IVariant>& value : values)
                    printer->printValue(value.get());
            });
        } else if (op == "xml-load") {
            seconds = timed([&] { make<CXmlDocument>(u"utf-8", u"1.0")->load(*uriOf(a)); });
        } else if (op == "base64-encode" || op == "base64-decode") {
            seconds = timed([&] {
                P<IInStream> input = diskStreams()->createInStream(*uriOf(a), eShareRead);
                P<IOutStream> output = diskStreams()->createOutStream(*uriOf(b), eShareExclusive, eCreateAlways, false);
                if (op == "base64-encode") {
                    P<CBase64OutStream> encoder = make<CBase64OutStream>(output.get());
                    copyStream(input.get(), encoder.get());
                    encoder->flush();
                } else {
                    P<CBase64InStream> decoder = make<CBase64InStream>(input.get());
                    copyStream(decoder.get(), output.get());
                }
                output->close();
            });
        } else if (op == "text-whole") {
            seconds = timed([&] {
                P<CTextFileReader> reader = make<CTextFileReader>(*uriOf(a), int32_t(eTextUTF8));
                if (reader->getText()->getLength() < 0)
                    throw std::runtime_error("no text");
            });
        } else if (op == "text-lines") {
            seconds = timed([&] {
                P<CTextFileReader> reader = make<CTextFileReader>(*uriOf(a), int32_t(eTextUTF8));
                int64_t characters = 0;
                while (reader->hasMoreLines())
                    characters += reader->readLine()->getLength();
                if (characters < 0)
                    throw std::runtime_error("no text");
            });
        } else if (op == "string-find" || op == "string-count" || op == "string-replace") {
            std::ifstream in(a, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const String text = fromUTF8(bytes.c_str(), int32_t(bytes.size()));
            seconds = timed([&] {
                if (op == "string-find")
                    std::printf("# %d\n", int(text->find(u"needle-absent").index));
                else if (op == "string-count")
                    std::printf("# %d\n", text->count(u"ab"));
                else
                    std::printf("# %d\n", text->replace(u"ab", u"xyz")->getLength());
            });
        } else if (op == "tree-copy") {
            P<IFileSystem> files = win32::createFileSystem();
            seconds = timed([&] { copyTree(files.get(), a, b); });
        } else if (op == "zip-extract") {
            seconds = timed([&] { extractZip(a, b); });
        } else if (op == "png-decode" || op == "gif-decode" || op == "jpeg-decode") {
            gui::registerServices();
            seconds = timed([&] {
                if (op == "png-decode")
                    decodeImages(make<gui::format::mng::CMNGLoader>()->asImageLoader(), a, ".png");
                else if (op == "gif-decode")
                    decodeImages(make<gui::format::gif::CGIFImageLoader>().get(), a, ".gif");
                else
                    decodeImages(make<gui::format::jpg::CJPGLoader>().get(), a, ".jpg");
            });
        } else if (op == "disk-write") {
            const int64_t size = std::stoll(b);
            std::vector<uint8_t> block(1 << 20, 0x5a);
            seconds = timed([&] {
                P<IOutStream> output = diskStreams()->createOutStream(*uriOf(a), eShareExclusive, eCreateAlways, false);
                for (int64_t done = 0; done < size; done += int64_t(block.size()))
                    output->write(block.data(), int32_t(block.size()));
                output->close();
            });
        } else {
            return usage();
        }
    } catch (const CException& error) {
        const String message = toUTF8(error.getMessage());
        std::fprintf(stderr, "%s failed: %.*s\n", op.c_str(), int(message->getByteLength()),
                     reinterpret_cast<const char*>(message->getData()));
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
