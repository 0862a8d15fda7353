#include "tessel/gui/format/mng/CMNGError.h"

namespace tessel::gui::format::mng {

CMNGError::CMNGError(const String& message, int32_t code) : CError(message, String(u"MNG Error")), m_code(code) {}

} // namespace tessel::gui::format::mng
