#pragma once

#include "playlist/CPlaylistItem.h"
#include "playlist/IPlaylist.h"

#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/ILog.h"
#include "tessel/IString.h"
#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include "testsupport/Files.h"
#include "testsupport/Run.h"
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace playlisttest {

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("playlist-tests-") {}
};

inline tessel::String text(const std::string& utf8) {
    return tessel::wcharFromUTF8(utf8.c_str());
}

inline std::string utf8(const tessel::String& value) {
    if (value->isNull())
        return "<null>";
    tessel::String bytes = tessel::toUTF8(value);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

inline tessel::P<tessel::IURI> fileURI(const std::string& path) {
    return tessel::make<tessel::CURI>(tessel::String(u"file"), text(path), tessel::String(u""), tessel::String(),
                                      tessel::String(), tessel::String(), tessel::String());
}

inline tessel::P<tessel::IURI> uri(const std::string& textForm) {
    return tessel::make<tessel::CURI>(text(textForm));
}

inline std::string uriText(const tessel::IURI* value) {
    return value ? utf8(const_cast<tessel::IURI*>(value)->toString()) : std::string("<none>");
}

using testsupport::exists;
using testsupport::readBytes;
using testsupport::writeBytes;

// Whether a program is installed, searched on PATH.
inline bool haveTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= list.size()) {
        size_t colon = list.find(':', at);
        std::string folder = list.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    return false;
}

// Runs a program with its arguments in a folder; its exit status, and its standard
// output in `output`.
inline int runTool(const std::vector<std::string>& arguments, std::string& output, const std::string& folder = "") {
    char outPattern[] = "/tmp/playlist-tool-XXXXXX";
    const int outFd = mkstemp(outPattern);
    if (outFd < 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const pid_t pid = testsupport::spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    const int status = pid < 0 ? -1 : testsupport::exitStatus(pid);
    close(outFd);
    output = readBytes(outPattern);
    unlink(outPattern);
    return status;
}

inline playlist::IPlaylistItem* itemAt(playlist::IPlaylist& list, int32_t index) {
    return tessel::checkedCast<playlist::IPlaylistItem>(list.getItems()->get(index));
}

inline tessel::P<playlist::IPlaylistItem> item(const std::string& location, const std::string& title,
                                               double duration = -1) {
    return playlist::CPlaylistItem::create(uri(location), text(title), duration);
}

// The message of the tessel::CException that the call raises, or "no exception".
template <class F> std::string failureOf(F&& call) {
    try {
        call();
    } catch (const tessel::CException& error) {
        return utf8(error.getMessage());
    }
    return "no exception";
}

// Gathers the warnings logged for one component while it lives.
class CWarningSink : public tessel::CObject, public virtual tessel::ILog {
public:
    void setFormat(const tessel::String&, const tessel::String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const tessel::String&, const tessel::String& message, int64_t) override {
        if (level == 2)
            messages.push_back(utf8(message));
    }
    std::vector<std::string> messages;
};

} // namespace playlisttest
