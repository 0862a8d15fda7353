#pragma once

#include "kmx2/common/IPluginExtensions.h"
#include "tessel/CObject.h"

#include <vector>

namespace kmx2::common {

// Extensions stored case-folded, each once. Serialised as a 32-bit count and the texts.
class CPluginExtensions : public tessel::CObject, public virtual IPluginExtensions {
public:
    int32_t getCount() override;
    tessel::String getExtension(int32_t index) override;
    // True when the folded extension was new and appended.
    bool add(const tessel::String& extension);

    void writeTo(tessel::IDataOutStream* stream) override;
    // Appends the stored texts as they are.
    bool readFrom(tessel::IDataInStream* stream) override;

private:
    std::vector<tessel::String> m_extensions;
};

} // namespace kmx2::common
