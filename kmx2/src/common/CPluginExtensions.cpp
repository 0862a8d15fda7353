#include "kmx2/common/CPluginExtensions.h"

#include "tessel/IDataInStream.h"
#include "tessel/IDataOutStream.h"
#include "tessel/IString.h"
#include "kmx2/common/CKMXError.h"

namespace kmx2::common {

using tessel::String;

int32_t CPluginExtensions::getCount() {
    return int32_t(m_extensions.size());
}

String CPluginExtensions::getExtension(int32_t index) {
    return m_extensions[size_t(index)];
}

bool CPluginExtensions::add(const String& extension) {
    String folded = extension.foldCase();
    for (const String& entry : m_extensions)
        if (entry == folded)
            return false;
    m_extensions.push_back(folded);
    return true;
}

void CPluginExtensions::writeTo(tessel::IDataOutStream* stream) {
    stream->writeInt32(int32_t(m_extensions.size()));
    for (const String& entry : m_extensions)
        stream->writeString(entry);
}

bool CPluginExtensions::readFrom(tessel::IDataInStream* stream) {
    const int32_t count = stream->readInt32();
    if (count < 0)
        throw CKMXError(u"CPluginExtensions: invalid extension count");
    // Each text takes at least its four count bytes; the reads stop at the stream's end.
    for (int32_t i = 0; i < count; ++i)
        m_extensions.push_back(stream->readString());
    return true;
}

} // namespace kmx2::common
