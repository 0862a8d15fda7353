#include "subtitle/srt/CSrtSubtitle.h"

#include "subtitle/CSubtitlePicture.h"
#include "textSupport.h"

#include "tessel/CRect.h"
#include "tessel/gui/CTextTools.h"
#include "tessel/gui/IFontFactory.h"
#include "tessel/gui/win32/CDIBDraw.h"

namespace subtitle::srt {

namespace {

// Windows colour values of the mask: the rim is stamped in blue, the text drawn in red.
constexpr uint32_t kRimMarker = 0x00FF0000;
constexpr uint32_t kTextMarker = 0x000000FF;
constexpr int32_t kMargin = 40;
constexpr int32_t kRimReach = 10;

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t found = text.find(from, start);
        if (found == std::string::npos)
            break;
        out.append(text, start, found - start);
        out += to;
        start = found + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Red marks the text's coverage, blue the rim stamped around it.
tessel::P<tessel::gui::IRGBAImage> renderMask(const tessel::String& text, tessel::gui::IFont* font, int32_t width,
                                             int32_t height) {
    tessel::P<tessel::gui::win32::CDIBDraw> surface = tessel::make<tessel::gui::win32::CDIBDraw>(width, height);
    surface->setFont(font);
    tessel::P<tessel::gui::CTextTools> tools = tessel::make<tessel::gui::CTextTools>(surface.get());
    const int32_t areaWidth = width - 2 * kMargin;
    const int32_t areaHeight = height - 2 * kMargin;
    surface->setColor(kRimMarker);
    for (int32_t dx = -kRimReach; dx <= kRimReach; ++dx) {
        for (int32_t dy = -kRimReach; dy <= kRimReach; ++dy)
            tools->drawText(surface.get(), tessel::CRect{kMargin + dx, kMargin + dy, areaWidth, areaHeight}, text,
                            nullptr, 1.0, 0.5, 0.8, false);
    }
    surface->setColor(kTextMarker);
    tools->drawText(surface.get(), tessel::CRect{kMargin, kMargin, areaWidth, areaHeight}, text, nullptr, 1.0, 0.5,
                    0.8, false);
    return surface->getImage();
}

} // namespace

CSrtSubtitle::CSrtSubtitle(double start, double end, const tessel::String& text) : m_start(start), m_end(end) {
    std::string line = detail::utf8Of(text);
    line = replaceAll(line, "\r", "");
    line = replaceAll(line, "\n", "\\n");
    line = stripTags(std::move(line));
    m_text = detail::stringOf(replaceAll(line, "\\n", "\n"));
}

std::string CSrtSubtitle::stripTags(std::string text) {
    // Each pass gives what a greedy whole-line match of (.*)<.*>(.*)<\/.*>(.*) keeps: the
    // last ">" ends the closing tag, the last "</" before it starts it, the last ">"
    // before that ends the opening tag and the last "<" before that starts it.
    while (true) {
        const size_t closeEnd = text.rfind('>');
        if (closeEnd == std::string::npos || closeEnd < 2)
            break;
        const size_t closeStart = text.rfind("</", closeEnd - 2);
        if (closeStart == std::string::npos || closeStart == 0)
            break;
        const size_t openEnd = text.rfind('>', closeStart - 1);
        if (openEnd == std::string::npos || openEnd == 0)
            break;
        const size_t openStart = text.rfind('<', openEnd - 1);
        if (openStart == std::string::npos)
            break;
        text.erase(closeStart, closeEnd - closeStart + 1);
        text.erase(openStart, openEnd - openStart + 1);
    }
    return text;
}

tessel::P<ISubtitlePicture> CSrtSubtitle::createPicture(uint32_t color, int32_t width, int32_t height) {
    tessel::P<tessel::gui::IFont> font = tessel::getFontFactory()->createFont(u"Arial", 36, 0, -1, 0, 0);
    color &= 0xFFFFFF;
    const uint32_t rim = color ^ 0xFFFFFF;
    tessel::P<tessel::gui::IRGBAImage> mask = renderMask(m_text, font.get(), width, height);
    tessel::P<tessel::gui::win32::CDIBDraw> output = tessel::make<tessel::gui::win32::CDIBDraw>(width, height);
    tessel::P<tessel::gui::IRGBAImage> image = output->getImage();
    const uint8_t* maskRow = mask->getFirstRow();
    uint8_t* outRow = image->getFirstRow();
    const int64_t maskStride = mask->getStride();
    const int64_t outStride = image->getStride();
    for (int32_t y = 0; y < height; ++y, maskRow += maskStride, outRow += outStride) {
        const uint8_t* m = maskRow;
        uint8_t* out = outRow;
        for (int32_t x = 0; x < width; ++x, m += 4, out += 4) {
            const uint32_t chosen = m[0] != 0 ? rim : color;
            out[0] = uint8_t(chosen >> 16);
            out[1] = uint8_t(chosen >> 8);
            out[2] = uint8_t(chosen);
            out[3] = m[2];
        }
    }
    image->setOpaque(false);
    return tessel::make<CSubtitlePicture>(image.get());
}

} // namespace subtitle::srt
