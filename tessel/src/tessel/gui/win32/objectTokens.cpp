#include "tessel/gui/win32/objectTokens.h"

#include <map>
#include <mutex>
#include <random>

namespace tessel::win32 {

namespace {

struct SEntry {
    P<IMultiFormatData> source;
    String format;
};

std::mutex g_mutex;

std::map<std::string, SEntry>& table() {
    static std::map<std::string, SEntry> entries;
    return entries;
}

std::string newToken() {
    static std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (int part = 0; part < 4; ++part) {
        const uint32_t value = device();
        for (int shift = 28; shift >= 0; shift -= 4)
            token += digits[(value >> shift) & 15];
    }
    return token;
}

} // namespace

std::string registerObjectToken(IMultiFormatData* source, const String& format) {
    std::lock_guard lock(g_mutex);
    std::string token;
    do {
        token = newToken();
    } while (table().count(token));
    table()[token] = SEntry{P<IMultiFormatData>(source), format};
    return token;
}

void unregisterObjectToken(const std::string& token) {
    SEntry entry;
    {
        std::lock_guard lock(g_mutex);
        auto found = table().find(token);
        if (found == table().end())
            return;
        entry = std::move(found->second);
        table().erase(found);
    }
    // The source may go here, outside the lock.
}

P<IBase> resolveObjectToken(const std::string& token) {
    SEntry entry;
    {
        std::lock_guard lock(g_mutex);
        auto found = table().find(token);
        if (found == table().end())
            return nullptr;
        entry = found->second;
    }
    return entry.source->getData(entry.format);
}

} // namespace tessel::win32
