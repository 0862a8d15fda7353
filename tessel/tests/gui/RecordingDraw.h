#pragma once

#include "tessel/CObject.h"
#include "tessel/IString.h"
#include "tessel/gui/IDraw.h"

#include <optional>
#include <string>
#include <vector>

// A drawing surface that only records what it is asked to draw, for tests of painters.
// State operations keep the values they are given; text measures 8 by 16 pixels a character.
class RecordingDraw : public tessel::CObject, public virtual tessel::gui::IDraw {
public:
    struct Call {
        std::string operation;
        tessel::CPoint position;             // drawImage, drawText, drawPixel, drawIcon, drawLine's start
        tessel::CRect rect;                  // destination rectangles
        std::optional<tessel::CRect> source; // image part, none for the whole image
        tessel::gui::IImage* image = nullptr;
        bool operator==(const Call&) const = default;
    };

    std::vector<Call> calls;

    void setColor(uint32_t color) override { m_color = color; }
    uint32_t getColor() override { return m_color; }
    void setOpacity(double opacity) override { m_opacity = opacity; }
    double getOpacity() override { return m_opacity; }
    void multiplyOpacity(double factor) override { m_factor *= factor; }
    void setFont(tessel::gui::IFont* font) override { m_font = font; }
    tessel::P<tessel::gui::IFont> getFont() override { return m_font; }
    void translateOrigin(const tessel::CPoint& offset) override {
        m_origin.x += offset.x;
        m_origin.y += offset.y;
    }
    void pushClip(const tessel::CRect& rect) override { m_clips.push_back(rect); }
    void popClip() override {
        if (!m_clips.empty())
            m_clips.pop_back();
    }
    void setClip(const tessel::CRect& rect) override {
        if (m_clips.empty())
            m_clips.push_back(rect);
        else
            m_clips.back() = rect;
    }
    tessel::CRect getClip() override { return m_clips.empty() ? tessel::CRect{} : m_clips.back(); }
    tessel::P<tessel::gui::IDrawState> saveState() override { return nullptr; }
    void restoreState(tessel::gui::IDrawState*) override {}
    int32_t getTextWidth(const tessel::String& text) override { return getTextExtent(text).width; }
    tessel::gui::CSize getTextExtent(const tessel::String& text) override;
    void drawPixel(const tessel::CPoint& point) override { record("drawPixel", point, {}, nullptr, nullptr); }
    void drawLine(const tessel::CPoint& from, const tessel::CPoint& to) override {
        record("drawLine", from, {to.x, to.y, 0, 0}, nullptr, nullptr);
    }
    void drawRect(const tessel::CRect& rect) override { record("drawRect", {}, rect, nullptr, nullptr); }
    void fillRect(const tessel::CRect& rect) override { record("fillRect", {}, rect, nullptr, nullptr); }
    void drawEllipse(const tessel::CRect& rect, int32_t) override { record("drawEllipse", {}, rect, nullptr, nullptr); }
    void fillEllipse(const tessel::CRect& rect) override { record("fillEllipse", {}, rect, nullptr, nullptr); }
    void drawText(const tessel::CPoint& position, const tessel::String&) override {
        record("drawText", position, {}, nullptr, nullptr);
    }
    void drawTextAligned(const tessel::CRect& rect, const tessel::String&, double, double, bool) override {
        record("drawTextAligned", {}, rect, nullptr, nullptr);
    }
    tessel::String fitText(const tessel::String& text, int32_t) override { return text; }
    tessel::gui::CSize measureTextBlock(const tessel::String& text, int32_t, int32_t* lineCount, tessel::IBase*,
                                       double) override {
        if (lineCount)
            *lineCount = 1;
        return getTextExtent(text);
    }
    void drawTextBlock(const tessel::CRect& rect, const tessel::String&, double, double, bool, tessel::IBase*,
                       double) override {
        record("drawTextBlock", {}, rect, nullptr, nullptr);
    }
    void drawImage(const tessel::CPoint& position, tessel::gui::IImage* image, const tessel::CRect* source,
                   bool) override {
        record("drawImage", position, {}, source, image);
    }
    void drawScaledImage(const tessel::CRect& destination, tessel::gui::IImage* image, const tessel::CRect* source,
                         bool) override {
        record("drawScaledImage", {}, destination, source, image);
    }
    void drawIcon(const tessel::CPoint& position, tessel::IIcon*) override {
        record("drawIcon", position, {}, nullptr, nullptr);
    }
    void flush() override {}

private:
    void record(const char* operation, const tessel::CPoint& position, const tessel::CRect& rect,
                const tessel::CRect* source, tessel::gui::IImage* image) {
        Call call{operation, position, rect, std::nullopt, image};
        if (source)
            call.source = *source;
        calls.push_back(call);
    }

    uint32_t m_color = 0;
    double m_opacity = 1.0;
    double m_factor = 1.0;
    tessel::P<tessel::gui::IFont> m_font;
    tessel::CPoint m_origin;
    std::vector<tessel::CRect> m_clips;
};

inline tessel::gui::CSize RecordingDraw::getTextExtent(const tessel::String& text) {
    return {8 * text->getLength(), 16};
}
