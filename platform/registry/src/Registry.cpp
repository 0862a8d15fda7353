#include "registry/Registry.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {

namespace {

std::atomic<int> g_busyTimeout{5000};


const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS key_values("
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY(key, folded));"
    "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES"
    " (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),"
    " (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
    " (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),"
    " (4, NULL, 'HKEY_USERS', 'hkey_users');";

int errorOf(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return 0;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EBUSY;
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EACCES;
    case SQLITE_NOMEM:
        return ENOMEM;
    case SQLITE_TOOBIG:
        return E2BIG;
    case SQLITE_CANTOPEN:
        return ENOENT;
    default:
        return EIO;
    }
}

// Appends one code point as UTF-8.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char32_t foldChar(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// The form names are compared in. Bytes that are no valid UTF-8 stay as they are.
std::string fold(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    size_t i = 0;
    while (i < name.size()) {
        unsigned char b = static_cast<unsigned char>(name[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > name.size()) {
            out += name[i++];
            continue;
        }
        char32_t c = length == 1 ? b : char32_t(b & (0x7F >> length));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(name[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += name[i++];
            continue;
        }
        appendUTF8(out, foldChar(c));
        i += size_t(length);
    }
    return out;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Makes a folder and its missing parents, new ones private to the user.
int makeFolders(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        int error = makeFolders(path.substr(0, slash));
        if (error)
            return error;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepared() const { return m_code; }
    Statement& bind(int index, int64_t value) {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int index, const void* data, size_t size) {
        if (size == 0)
            sqlite3_bind_zeroblob(m_statement, index, 0);
        else
            sqlite3_bind_blob64(m_statement, index, data, sqlite3_uint64(size), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_code == SQLITE_OK ? sqlite3_step(m_statement) : m_code; }
    int64_t integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) {
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    const void* blob(int column) { return sqlite3_column_blob(m_statement, column); }
    size_t bytes(int column) { return size_t(sqlite3_column_bytes(m_statement, column)); }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) {
    return errorOf(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

} // namespace

class Database {
public:
    explicit Database(sqlite3* db) : m_db(db) {}
    ~Database() { sqlite3_close_v2(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    std::mutex& mutex() { return m_mutex; }

private:
    sqlite3* m_db;
    std::mutex m_mutex;
};

class Key {
public:
    Key(int64_t id, bool writable, std::shared_ptr<Database> db) : id(id), writable(writable), db(std::move(db)) {}

    int64_t id;
    bool writable;
    // Null for a root handle that has not been used yet.
    std::shared_ptr<Database> db;
};

namespace {

// One connection per database file in each process.
std::mutex g_openMutex;
std::map<std::string, std::weak_ptr<Database>> g_databases;

int openDatabase(std::shared_ptr<Database>& result) {
    std::string path = databasePath();
    std::lock_guard<std::mutex> lock(g_openMutex);
    auto found = g_databases.find(path);
    if (found != g_databases.end()) {
        result = found->second.lock();
        if (result)
            return 0;
    }
    int error = makeFolders(path.substr(0, path.find_last_of('/')));
    if (error)
        return error;
    // Made here so that the file is private from its first moment.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return EACCES;
    }
    if ((status.st_mode & 0777) != 0600)
        fchmod(fd, 0600);
    ::close(fd);

    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    auto database = std::make_shared<Database>(db);
    if (code != SQLITE_OK)
        return errorOf(code);
    sqlite3_busy_timeout(db, g_busyTimeout.load());
    sqlite3_extended_result_codes(db, 0);
    if ((error = exec(db, "PRAGMA foreign_keys = ON;")) != 0)
        return error;
    if ((error = exec(db, "BEGIN IMMEDIATE;")) != 0)
        return error;
    if ((error = exec(db, kSchema)) != 0) {
        exec(db, "ROLLBACK;");
        return error;
    }
    if ((error = exec(db, "COMMIT;")) != 0) {
        exec(db, "ROLLBACK;");
        return error;
    }
    g_databases[path] = database;
    result = database;
    return 0;
}

// The database a handle works in: a root handle is bound at its first use.
int bind(const KeyRef& key, std::shared_ptr<Database>& db) {
    if (!key)
        return EBADF;
    if (!key->db) {
        int error = openDatabase(key->db);
        if (error)
            return error;
    }
    db = key->db;
    sqlite3_busy_timeout(db->handle(), g_busyTimeout.load());
    return 0;
}

int keyExists(sqlite3* db, int64_t id) {
    Statement query(db, "SELECT 1 FROM keys WHERE id = ?;");
    query.bind(1, id);
    int code = query.step();
    return code == SQLITE_ROW ? 0 : code == SQLITE_DONE ? ENOENT : errorOf(code);
}

int findChild(sqlite3* db, int64_t parent, const std::string& name, int64_t& id) {
    Statement query(db, "SELECT id FROM keys WHERE parent = ? AND folded = ?;");
    query.bind(1, parent).bind(2, fold(name));
    int code = query.step();
    if (code == SQLITE_ROW) {
        id = query.integer(0);
        return 0;
    }
    return code == SQLITE_DONE ? ENOENT : errorOf(code);
}

// Runs `work` between BEGIN IMMEDIATE and COMMIT; any failure rolls everything back.
template <class Work> int inTransaction(sqlite3* db, Work work) {
    int error = exec(db, "BEGIN IMMEDIATE;");
    if (error)
        return error;
    error = work();
    if (!error)
        error = exec(db, "COMMIT;");
    if (error)
        exec(db, "ROLLBACK;");
    return error;
}

int checkName(const std::string& name) {
    return name.find('\0') == std::string::npos ? 0 : EINVAL;
}

} // namespace

std::string databasePath() {
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = getenv("HOME");
        folder = std::string(home && home[0] ? home : "/tmp") + "/.config";
    }
    return folder + "/velmora/registry.db";
}

void setBusyTimeout(int milliseconds) {
    g_busyTimeout = milliseconds;
}

KeyRef rootKey(Root root) {
    return std::make_shared<Key>(int64_t(root) + 1, true, nullptr);
}

int openKey(const KeyRef& parent, const std::string& path, bool writable, KeyRef& result) {
    std::shared_ptr<Database> db;
    int error = bind(parent, db);
    if (error)
        return error;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    int64_t id = parent->id;
    if ((error = keyExists(handle, id)) != 0)
        return error;
    for (const std::string& name : splitPath(path)) {
        if ((error = findChild(handle, id, name, id)) != 0)
            return error;
    }
    result = std::make_shared<Key>(id, writable, db);
    return 0;
}

int createKey(const KeyRef& parent, const std::string& path, KeyRef& result) {
    std::shared_ptr<Database> db;
    int error = bind(parent, db);
    if (error)
        return error;
    if (!parent->writable)
        return EACCES;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    int64_t id = parent->id;
    error = inTransaction(handle, [&] {
        int failure = keyExists(handle, id);
        if (failure)
            return failure;
        for (const std::string& name : splitPath(path)) {
            failure = findChild(handle, id, name, id);
            if (failure != ENOENT) {
                if (failure)
                    return failure;
                continue;
            }
            Statement insert(handle, "INSERT INTO keys(parent, name, folded) VALUES(?, ?, ?);");
            insert.bind(1, id).bind(2, name).bind(3, fold(name));
            int code = insert.step();
            if (code != SQLITE_DONE)
                return errorOf(code);
            id = sqlite3_last_insert_rowid(handle);
        }
        return 0;
    });
    if (error)
        return error;
    result = std::make_shared<Key>(id, true, db);
    return 0;
}

int setValue(const KeyRef& key, const std::string& name, uint32_t type, const void* data, size_t size) {
    std::shared_ptr<Database> db;
    int error = bind(key, db);
    if (error)
        return error;
    if (!key->writable)
        return EACCES;
    if ((error = checkName(name)) != 0)
        return error;
    if (size > 0 && !data)
        return EINVAL;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    return inTransaction(handle, [&] {
        int failure = keyExists(handle, key->id);
        if (failure)
            return failure;
        // A value written again keeps the name it was first made with.
        Statement upsert(handle, "INSERT INTO key_values(key, name, folded, type, data) VALUES(?, ?, ?, ?, ?)"
                                 " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data;");
        upsert.bind(1, key->id).bind(2, name).bind(3, fold(name)).bind(4, int64_t(type)).bindBlob(5, data, size);
        int code = upsert.step();
        return code == SQLITE_DONE ? 0 : errorOf(code);
    });
}

int queryValue(const KeyRef& key, const std::string& name, uint32_t* type, void* data, size_t* size) {
    std::shared_ptr<Database> db;
    int error = bind(key, db);
    if (error)
        return error;
    if (data && !size)
        return EINVAL;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    if ((error = keyExists(handle, key->id)) != 0)
        return error;
    Statement query(handle, "SELECT type, data FROM key_values WHERE key = ? AND folded = ?;");
    query.bind(1, key->id).bind(2, fold(name));
    int code = query.step();
    if (code == SQLITE_DONE)
        return ENOENT;
    if (code != SQLITE_ROW)
        return errorOf(code);
    const void* stored = query.blob(1);
    size_t storedSize = query.bytes(1);
    if (type)
        *type = uint32_t(query.integer(0));
    size_t room = size ? *size : 0;
    if (size)
        *size = storedSize;
    if (!data)
        return 0;
    if (storedSize > room)
        return EOVERFLOW;
    if (storedSize > 0)
        std::memcpy(data, stored, storedSize);
    return 0;
}

int deleteValue(const KeyRef& key, const std::string& name) {
    std::shared_ptr<Database> db;
    int error = bind(key, db);
    if (error)
        return error;
    if (!key->writable)
        return EACCES;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    return inTransaction(handle, [&] {
        int failure = keyExists(handle, key->id);
        if (failure)
            return failure;
        Statement remove(handle, "DELETE FROM key_values WHERE key = ? AND folded = ?;");
        remove.bind(1, key->id).bind(2, fold(name));
        int code = remove.step();
        if (code != SQLITE_DONE)
            return errorOf(code);
        return sqlite3_changes(handle) > 0 ? 0 : ENOENT;
    });
}

int deleteTree(const KeyRef& key, const std::string& name) {
    std::shared_ptr<Database> db;
    int error = bind(key, db);
    if (error)
        return error;
    if (!key->writable)
        return EACCES;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    return inTransaction(handle, [&] {
        int failure = keyExists(handle, key->id);
        if (failure)
            return failure;
        int64_t id = key->id;
        std::vector<std::string> parts = splitPath(name);
        if (parts.empty())
            return EINVAL;
        for (const std::string& part : parts) {
            if ((failure = findChild(handle, id, part, id)) != 0)
                return failure;
        }
        // The keys' foreign keys take the whole tree and its values with them.
        Statement remove(handle, "DELETE FROM keys WHERE id = ?;");
        remove.bind(1, id);
        int code = remove.step();
        return code == SQLITE_DONE ? 0 : errorOf(code);
    });
}

namespace {

int listNames(const KeyRef& key, const char* sql, std::vector<std::string>& names) {
    std::shared_ptr<Database> db;
    int error = bind(key, db);
    if (error)
        return error;
    std::lock_guard<std::mutex> lock(db->mutex());
    sqlite3* handle = db->handle();
    if ((error = keyExists(handle, key->id)) != 0)
        return error;
    Statement query(handle, sql);
    query.bind(1, key->id);
    names.clear();
    int code;
    while ((code = query.step()) == SQLITE_ROW)
        names.push_back(query.text(0));
    return code == SQLITE_DONE ? 0 : errorOf(code);
}

} // namespace

int valueNames(const KeyRef& key, std::vector<std::string>& names) {
    return listNames(key, "SELECT name FROM key_values WHERE key = ? ORDER BY rowid;", names);
}

int subKeyNames(const KeyRef& key, std::vector<std::string>& names) {
    return listNames(key, "SELECT name FROM keys WHERE parent = ? ORDER BY folded, id;", names);
}

} // namespace registry
