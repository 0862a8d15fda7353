#pragma once

#include "subtitle/ISubtitle.h"

#include "tessel/CObject.h"

#include <string>

namespace subtitle::srt {

// One SubRip item; its text is stored without carriage returns and markup tags.
class CSrtSubtitle : public tessel::CObject, public virtual ISubtitle {
public:
    CSrtSubtitle(double start, double end, const tessel::String& text);

    double getStart() override { return m_start; }
    double getEnd() override { return m_end; }
    tessel::String getText() override { return m_text; }
    tessel::P<ISubtitlePicture> createPicture(uint32_t color, int32_t width, int32_t height) override;

    // Removes tag pairs from one line of UTF-8 text, one pair a pass: each pass drops the
    // last "<...>" that is followed by a "</...>", and the last such closing tag.
    static std::string stripTags(std::string text);

private:
    double m_start;
    double m_end;
    tessel::String m_text;
};

} // namespace subtitle::srt
