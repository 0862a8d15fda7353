#include "common/components/wx/encodeStreamBase64.h"

#include <string>
#include <vector>

namespace common::components::wx {

void encodeStreamBase64(wxInputStream& stream, wxString& out) {
    out.clear();
    std::vector<unsigned char> data;
    const wxFileOffset size = stream.GetLength();
    if (size > 0)
        data.reserve(size_t(size));
    unsigned char buffer[65536];
    while (stream.IsOk() && !stream.Eof()) {
        const size_t got = stream.Read(buffer, sizeof buffer).LastRead();
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((data.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        text += alphabet[group >> 18];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    const size_t rest = data.size() - i;
    if (rest) {
        const uint32_t group = (uint32_t(data[i]) << 16) | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
        text += alphabet[group >> 18];
        text += alphabet[(group >> 12) & 63];
        if (rest == 2)
            text += alphabet[(group >> 6) & 63];
    }
    out = wxString(text.c_str(), *wxConvFileName);
}

} // namespace common::components::wx
