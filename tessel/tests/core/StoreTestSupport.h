#pragma once

#include "CoreTestText.h"
#include "StreamTestSupport.h"

#include "tessel/CMemoryIOStream.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/P.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storetest {

// The texts of an enumeration of strings, in its order.
inline std::vector<std::string> names(const tessel::P<tessel::IConstEnum>& items) {
    std::vector<std::string> result;
    while (items->hasMoreElements()) {
        tessel::P<tessel::IBase> item = items->next();
        result.push_back(textOf(tessel::String(tessel::checkedCast<tessel::IString>(item.get()))));
    }
    return result;
}

inline tessel::P<tessel::CMemoryIOStream> streamWith(const std::string& bytes, const tessel::IURI* uri = nullptr) {
    tessel::P<tessel::CMemoryIOStream> stream = tessel::make<tessel::CMemoryIOStream>(nullptr, uri);
    stream->write(bytes.data(), int32_t(bytes.size()));
    stream->seek(0);
    return stream;
}

inline std::string contentOf(tessel::CMemoryIOStream* stream) {
    tessel::P<tessel::IMemoryBlock> block = stream->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), size_t(block->getSize()));
}

inline std::string fixture(const std::string& name) {
    return std::string(TESSEL_TEST_DATA) + "/" + name;
}

// The names in the folder, sorted, so a test can see that no temporary file was left.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline unsigned permissionsOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// xmllint's verdict on a file: 0 when it is well-formed XML.
inline int xmllint(const std::string& path, const std::string& report) {
    return streamtest::runTool({"xmllint", "--noout", path}, report);
}

// Runs the action while files may grow to `limit` bytes at most, the way a full disk
// stops a write (EFBIG in place of ENOSPC); this works for root as well. The failure the
// action raised comes back, for checks made after the limit is lifted again.
template <class Error> std::optional<Error> failureUnderFileSizeLimit(rlim_t limit, const std::function<void()>& action) {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit tight = old;
    tight.rlim_cur = limit;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    std::optional<Error> failure;
    try {
        action();
    } catch (const Error& error) {
        failure = error;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    return failure;
}

// A folder whose files cannot be created or renamed; not for root, whom no mode stops.
inline bool canMakeReadOnlyFolders() {
    return geteuid() != 0;
}

} // namespace storetest
