#pragma once

#include <wx/stream.h>
#include <wx/string.h>

namespace common::components::wx {

// The whole stream in Base64 (RFC 4648 alphabet) without "=" padding.
void encodeStreamBase64(wxInputStream& stream, wxString& out);

} // namespace common::components::wx
