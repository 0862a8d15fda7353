#include "tessel/gui/CTextTools.h"

#include "tessel/CException.h"

#include <algorithm>

namespace tessel::gui {

namespace {

// Carriage return and line feed come first: their indices end a line.
const char kBreaks[] = "\r\n \t";
constexpr int32_t kLineEnds = 2;

// Without a font the extent's height stands for the ascent.
int32_t ascentOf(IFont* font, const CSize& extent) {
    return font ? font->getAscent() : extent.height;
}

int32_t descentOf(IFont* font) {
    return font ? font->getDescent() + font->getLeading() : 0;
}

// The run's characters of the line; a run outside it is the caller's fault.
String runPart(const String& line, ITextRunIterator* run) {
    const int32_t start = run->getStart();
    const int32_t length = run->getLength();
    if (start < 0 || length < 0 || int64_t(start) + length > line->getLength())
        throw CInvalidArgError(String("runs"), String("tessel::gui::CTextTools"));
    return line->slice(start, start + length);
}

int32_t lineAdvance(int32_t ascent, int32_t descent, double lineSpacing) {
    return static_cast<int32_t>((ascent + descent) * lineSpacing + 0.5);
}

} // namespace

CTextTools::CTextTools(IDraw* surface) : m_surface(surface) {
    if (!surface)
        throw CInvalidArgError(String("surface"), String("tessel::gui::CTextTools::CTextTools"));
}

String CTextTools::nextLine(const String& text, ITextRunSource* runSource, IString::Position& position,
                            int32_t maxWidth, P<ITextRunList>* runs, int32_t* width, int32_t* ascent,
                            int32_t* descent) {
    auto answer = [&](const String& line, const P<ITextRunList>& lineRuns, int32_t lineWidth) {
        if (runs)
            *runs = lineRuns;
        if (width)
            *width = lineWidth;
        return line;
    };
    if (position.index == -1)
        return answer(String(), nullptr, 0);

    IString* string = text.get();
    const IString::Position lineStart = position;
    bool haveKept = false;
    String kept;
    P<ITextRunList> keptRuns;
    int32_t keptWidth = 0;
    IString::Position afterKept = position;
    for (;;) {
        int32_t which = -1;
        position = string->findFirstOf(TextRef<char>(kBreaks, 4), position, &which);
        const bool atEnd = position.index == -1;
        String candidate = string->slice(lineStart, position);
        P<ITextRunList> candidateRuns;
        if (runSource)
            candidateRuns = runSource->getRuns(lineStart.index, atEnd ? string->getLength() : position.index);
        const CSize size = measureLine(candidate, candidateRuns.get(), ascent, descent);
        if (size.width > maxWidth) {
            if (haveKept) {
                position = afterKept;
                return answer(kept, keptRuns, keptWidth);
            }
            if (!atEnd)
                position = string->advance(position, 1);
            return answer(candidate, candidateRuns, size.width);
        }
        kept = candidate;
        keptRuns = candidateRuns;
        keptWidth = size.width;
        haveKept = true;
        if (!atEnd)
            position = string->advance(position, 1);
        afterKept = position;
        if (atEnd || which < kLineEnds)
            return answer(kept, keptRuns, keptWidth);
    }
}

CSize CTextTools::measureLine(const String& line, ITextRunList* runs, int32_t* ascent, int32_t* descent) {
    P<IFont> current = m_surface->getFont();
    if (!runs || runs->isEmpty()) {
        const CSize size = m_surface->getTextExtent(line);
        if (ascent)
            *ascent = ascentOf(current.get(), size);
        if (descent)
            *descent = descentOf(current.get());
        return size;
    }

    int32_t totalWidth = 0;
    int32_t largestAscent = 0;
    int32_t largestDescent = 0;
    P<ITextRunIterator> run = runs->iterate();
    while (run->next()) {
        const String part = runPart(line, run.get());
        P<IFont> font = run->getFont();
        CSize extent;
        if (font) {
            m_surface->setFont(font.get());
            try {
                extent = m_surface->getTextExtent(part);
            } catch (...) {
                m_surface->setFont(current.get());
                throw;
            }
            m_surface->setFont(current.get());
        } else {
            font = current;
            extent = m_surface->getTextExtent(part);
        }
        totalWidth += extent.width;
        largestAscent = std::max(largestAscent, ascentOf(font.get(), extent));
        largestDescent = std::max(largestDescent, descentOf(font.get()));
    }
    if (ascent)
        *ascent = largestAscent;
    if (descent)
        *descent = largestDescent;
    return {totalWidth, largestAscent + largestDescent};
}

int32_t CTextTools::measureText(const String& text, ITextRunSource* runSource, int32_t maxWidth, double lineSpacing,
                                int32_t* widestLine, int32_t* height) {
    if (maxWidth <= 0) {
        if (widestLine)
            *widestLine = 0;
        if (height)
            *height = m_surface->getTextExtent(String(u"")).height;
        return 1;
    }
    int32_t lines = 0;
    int32_t widest = 0;
    int32_t total = 0;
    IString::Position position = IString::START;
    while (position.index != -1) {
        int32_t width = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        nextLine(text, runSource, position, maxWidth, nullptr, &width, &ascent, &descent);
        widest = std::max(widest, width);
        ++lines;
        total += lineAdvance(ascent, descent, lineSpacing);
    }
    if (widestLine)
        *widestLine = widest;
    if (height)
        *height = total;
    return lines;
}

int32_t CTextTools::measureTextHeight(const String& text, ITextRunSource* runSource, int32_t maxWidth,
                                      double lineSpacing, int32_t* widestLine) {
    int32_t height = 0;
    measureText(text, runSource, maxWidth, lineSpacing, widestLine, &height);
    return height;
}

void CTextTools::drawText(IDraw* target, const CRect& rect, const String& text, ITextRunSource* runSource,
                          double lineSpacing, double horizontal, double vertical, bool clip) {
    if (!target)
        throw CInvalidArgError(String("target"), String("tessel::gui::CTextTools::drawText"));
    if (clip)
        target->pushClip(rect);
    try {
        P<IFont> saved = target->getFont();
        try {
            drawLines(target, rect, text, runSource, lineSpacing, horizontal, vertical);
        } catch (...) {
            target->setFont(saved.get());
            throw;
        }
        target->setFont(saved.get());
    } catch (...) {
        if (clip)
            target->popClip();
        throw;
    }
    if (clip)
        target->popClip();
}

void CTextTools::drawLines(IDraw* target, const CRect& rect, const String& text, ITextRunSource* runSource,
                           double lineSpacing, double horizontal, double vertical) {
    int32_t y = rect.top;
    if (vertical != 0) {
        int32_t height = 0;
        measureText(text, runSource, rect.width, 1.0, nullptr, &height);
        y = rect.top + static_cast<int32_t>((double(rect.height) - height) * vertical);
    }
    if (!runSource)
        target->setFont(m_surface->getFont().get());

    IString::Position position = IString::START;
    while (position.index != -1) {
        P<ITextRunList> runs;
        int32_t width = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        const String line = nextLine(text, runSource, position, rect.width, &runs, &width, &ascent, &descent);
        if (!runs || runs->isEmpty()) {
            target->drawTextAligned({rect.left, y, rect.width, rect.height}, line, horizontal, 0, false);
        } else {
            int32_t x = rect.left + static_cast<int32_t>((double(rect.width) - width) * horizontal);
            P<ITextRunIterator> run = runs->iterate();
            while (run->next()) {
                P<IFont> font = run->getFont();
                target->setFont(font ? font.get() : m_surface->getFont().get());
                const String part = runPart(line, run.get());
                target->drawText({x, y}, part);
                x += target->getTextExtent(part).width;
            }
        }
        y += lineAdvance(ascent, descent, lineSpacing);
    }
}

} // namespace tessel::gui
