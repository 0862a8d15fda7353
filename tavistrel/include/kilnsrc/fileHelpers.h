#pragma once

#include "kilnsrc/kilnText.h"

#include <string>
#include <vector>

// File and path helpers of the main program. Paths are UTF-16 texts; a "\" in a stored
// path reads as "/", and folders end in "/".
namespace kiln {

// The path for the file system, in UTF-8 with every "\" turned into "/".
std::string NativePath(const CString& path);
// True for an existing file or folder.
bool FileExists(const CString& path);
bool IsDirectory(const CString& path);
// Folder (with its separator) and name, split at the last "\" or "/"; without any, the
// folder is empty.
void SplitPath(const CString& path, CString& folder, CString& name);
// The names of the sub-folders of a folder, sorted by name; links to folders count, "."
// and ".." do not. Empty when the folder cannot be read.
std::vector<CString> ListSubFolders(const CString& folder);

} // namespace kiln
