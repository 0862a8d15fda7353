#pragma once

#include "RecordingDraw.h"

#include "tessel/CException.h"
#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/gui/IFont.h"

#include <string>
#include <vector>

// A font whose characters are all equally wide; by default ascent 8, descent 2, leading 1.
class FixedWidthFont : public tessel::CObject, public virtual tessel::gui::IFont {
public:
    explicit FixedWidthFont(int32_t charWidth = 8, int32_t ascent = 8, int32_t descent = 2, int32_t leading = 1)
        : charWidth(charWidth), ascent(ascent), descent(descent), leading(leading) {}

    tessel::String getName() override { return u"Fixed"; }
    int32_t getStyle() override { return 0; }
    int32_t getAntialias() override { return -1; }
    int32_t getSize() override { return ascent + descent; }
    int32_t getAscent() override { return ascent; }
    int32_t getDescent() override { return descent; }
    int32_t getLeading() override { return leading; }
    tessel::P<tessel::gui::IFont> deriveFont(int32_t, int32_t, int32_t, int32_t) override { return this; }

    const int32_t charWidth;
    const int32_t ascent;
    const int32_t descent;
    const int32_t leading;
};

inline std::u16string charsOf(const tessel::String& s) {
    std::u16string out;
    for (int32_t i = 0; i < s->getLength(); ++i)
        out.push_back(static_cast<char16_t>(s->charAt(i)));
    return out;
}

// A recording surface that measures text with its current FixedWidthFont: a character is
// the font's width wide, a line ascent + descent + leading high. It logs what it measures
// and every text, font and clip operation; with `failOnDraw` its text drawing throws.
class MeasuringDraw : public RecordingDraw {
public:
    struct TextCall {
        std::string operation; // "drawText" or "drawTextAligned"
        std::u16string text;
        tessel::CRect rect;    // drawText: x and y only
        double horizontal = 0;
        double vertical = 0;
        bool clip = false;
        tessel::gui::IFont* font = nullptr;
    };

    std::vector<std::u16string> measured;
    std::vector<TextCall> drawn;
    std::vector<std::string> clipLog; // "push x,y,w,h" and "pop"
    bool failOnDraw = false;

    FixedWidthFont* fixedFont() { return dynamic_cast<FixedWidthFont*>(getFont().get()); }

    tessel::gui::CSize getTextExtent(const tessel::String& text) override {
        measured.push_back(charsOf(text));
        FixedWidthFont* font = fixedFont();
        if (!font)
            return {0, 0};
        return {font->charWidth * text->getLength(), font->ascent + font->descent + font->leading};
    }
    void drawText(const tessel::CPoint& position, const tessel::String& text) override {
        fail();
        drawn.push_back({"drawText", charsOf(text), {position.x, position.y, 0, 0}, 0, 0, false, getFont().get()});
    }
    void drawTextAligned(const tessel::CRect& rect, const tessel::String& text, double horizontal, double vertical,
                         bool clip) override {
        fail();
        drawn.push_back({"drawTextAligned", charsOf(text), rect, horizontal, vertical, clip, getFont().get()});
    }
    void pushClip(const tessel::CRect& rect) override {
        clipLog.push_back("push " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                          std::to_string(rect.width) + "," + std::to_string(rect.height));
        RecordingDraw::pushClip(rect);
    }
    void popClip() override {
        clipLog.push_back("pop");
        RecordingDraw::popClip();
    }

private:
    void fail() {
        if (failOnDraw)
            throw tessel::CError(u"drawing failed");
    }
};
