#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A per-user registry of keys and typed values, kept in one SQLite database,
// $XDG_CONFIG_HOME/velmora/registry.db (folder 0700, file 0600), which every process of
// the user shares. The four root keys always exist. Names are UTF-8; they match without
// regard to case (Latin, Greek and Cyrillic letters) and keep the case they were made
// with. A value is a type code and raw bytes. Every write is one transaction: it happens
// whole or not at all. Functions answer 0 or an errno value: ENOENT for a missing key or
// value, EOVERFLOW when a value does not fit the caller's buffer, EACCES for a write
// through a key opened for reading, EBUSY when another process holds the database longer
// than the busy time-out, EIO for a damaged database.
namespace registry {

enum : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };

class Key;
using KeyRef = std::shared_ptr<Key>;

// A handle for a root key. The database is found and opened when the handle is used, so
// the handle itself never fails.
KeyRef rootKey(Root root);

// Paths hold key names separated by "\"; an empty path stands for the key itself.
int openKey(const KeyRef& parent, const std::string& path, bool writable, KeyRef& result);
// Opens the key for writing, creating it and any missing key on the way.
int createKey(const KeyRef& parent, const std::string& path, KeyRef& result);

int setValue(const KeyRef& key, const std::string& name, uint32_t type, const void* data, size_t size);
// As the system call it stands for: `type`, `data` and `size` may each be null. With
// `data`, `*size` is the buffer's room; a longer value answers EOVERFLOW and leaves the
// buffer alone. `*size` receives the value's byte count either way.
int queryValue(const KeyRef& key, const std::string& name, uint32_t* type, void* data, size_t* size);
int deleteValue(const KeyRef& key, const std::string& name);
// Removes the sub-key with everything beneath it.
int deleteTree(const KeyRef& key, const std::string& name);
// Snapshots: value names in the order they were made, sub-key names in case-blind order.
int valueNames(const KeyRef& key, std::vector<std::string>& names);
int subKeyNames(const KeyRef& key, std::vector<std::string>& names);

// Where the database of the current environment lives.
std::string databasePath();
// How long a write waits for other processes that hold the database (5000 ms at start).
void setBusyTimeout(int milliseconds);

} // namespace registry
