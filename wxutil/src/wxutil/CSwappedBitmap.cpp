#include "wxutil/CSwappedBitmap.h"

#include "tessel/CDataInStream.h"
#include "tessel/CDataOutStream.h"
#include "tessel/CException.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IString.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>

namespace wxutil {

size_t CSwappedBitmap::CwxOutStreamMapper::OnSysWrite(const void* buffer, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (size_t done = 0; done < size;) {
        const int32_t chunk = static_cast<int32_t>(std::min<size_t>(size - done, INT32_MAX));
        m_stream->write(bytes + done, chunk);
        done += size_t(chunk);
    }
    return size;
}

size_t CSwappedBitmap::CwxInStreamMapper::OnSysRead(void* buffer, size_t size) {
    const int32_t wanted = static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
    const int32_t got = m_stream->read(buffer, wanted);
    if (got <= 0) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    return size_t(got);
}

CSwappedBitmap::CSwappedBitmap(wxBitmap* bitmap) : m_bitmap(bitmap) {}

CSwappedBitmap::~CSwappedBitmap() { delete m_bitmap; }

void CSwappedBitmap::swapOut(tessel::IOutStream* stream) {
    tessel::P<tessel::CDataOutStream> data = tessel::make<tessel::CDataOutStream>(stream);
    data->writeString(tessel::String(u"png"));
    const wxImage image = m_bitmap ? m_bitmap->ConvertToImage() : wxImage();
    CwxOutStreamMapper out(stream);
    if (!image.IsOk() || !image.SaveFile(out, "image/png"))
        throw tessel::CError(tessel::String(u"could not swap out bitmap"));
    delete m_bitmap;
    m_bitmap = nullptr;
}

void CSwappedBitmap::swapIn(tessel::IInStream* stream) {
    tessel::P<tessel::CDataInStream> data = tessel::make<tessel::CDataInStream>(stream);
    const tessel::String tag = data->readString();
    if (!tag.get() || tag->getLength() != 3 || !tag->equals(u"png"))
        throw tessel::CError(tessel::String(u"could not restore instance. Unknown bitmap format"));
    CwxInStreamMapper in(stream);
    wxImage image;
    {
        wxLogNull quiet; // a damaged picture gives an invalid bitmap
        image.LoadFile(in, "image/png");
    }
    delete m_bitmap;
    m_bitmap = image.IsOk() ? new wxBitmap(image) : new wxBitmap();
}

} // namespace wxutil
