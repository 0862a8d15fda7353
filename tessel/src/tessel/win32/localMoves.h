#pragma once

#include <string>

namespace tessel::win32 {

// Local moves on paths (UTF-8, no trailing "/"). Each answers 0 or the errno value of
// the step that failed.

// One rename. Without `replace` an existing target is never touched (EEXIST); with it a
// file target is replaced atomically.
int renameLocal(const std::string& source, const std::string& target, bool replace);

// A move between two file systems: the item (a file, a link or a whole tree) is copied
// to a hidden temporary name beside the target, renamed into place as `renameLocal`
// does, then the source is deleted. A failed copy or rename leaves no partial target
// and the source intact.
int moveAcrossFileSystems(const std::string& source, const std::string& target, bool replace);

// Renames an existing item to a free hidden name in its own folder; the new path, or
// empty with `error` set.
std::string setAside(const std::string& path, int& error);

// Deletes a file, a link (not what it points to) or a whole tree.
int removeLocalTree(const std::string& path);

} // namespace tessel::win32
