#pragma once

#include <string>

namespace tessel::win32 {

// The folders the desktop keeps for the user, as UTF-8 paths ending in "/". They are read
// from the environment and the user's "user-dirs.dirs" on every call, as xdg-user-dir
// does, so a changed environment is seen at once.
std::string homeFolder();
std::string xdgConfigHome();
std::string xdgDataHome();
// A folder of "user-dirs.dirs" by its name there ("MUSIC", "DOCUMENTS", ...); empty when
// the file does not set it.
std::string userDirectory(const std::string& name);
// The per-user temporary folder "velmora-<uid>/" under $TMPDIR or /tmp, made 0700 when
// missing. One that is not a real folder of this user is refused (CFileAccessDeniedError):
// the parent is shared with every other user.
std::string userTempFolder();

} // namespace tessel::win32
