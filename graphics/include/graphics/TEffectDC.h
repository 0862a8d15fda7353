#pragma once

// Device contexts with effects every element honours without knowing of them: mask mode
// (everything white), greyscale, locked pen and brush, text along a circle, font caching
// and halo text. wx's DrawText and DrawBitmap are not virtual, so the effects live in the
// DC's implementation object: drawing through a plain wxDC& reaches them as well.
#include "graphics/geometry.h"

#include "tessel/P.h"

#include <memory>
#include <type_traits>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>

namespace graphics {

class TEffectGraphicsContext;

struct CircularTextState {
    double radius = 0;
    double lineHeight = 0;
    double angle = 0;
    double arcPosition = 0;
    bool finished = false;
};

wxColour toGreyscale(const wxColour& colour, double weightRed, double weightGreen, double weightBlue,
                     unsigned char alpha);
// Runs of right-to-left characters (ICU's R and AL directions) reversed in place; every
// other character ends a run and keeps its place. Any length.
wxString reorderRightToLeft(const wxString& text);
// Draws the lines of the text one below the other; empty lines take no space.
void drawTextLines(wxDC& dc, const wxString& text, int x, int y);

class IEffectDC {
public:
    virtual ~IEffectDC() = default;
    virtual bool isBrushLocked() const = 0;
    virtual bool isPenLocked() const = 0;
    virtual void lockBrush(const wxBrush* brush) = 0;
    virtual wxBrush getBrush() const = 0;
    virtual void lockPen(const wxPen* pen) = 0;
    virtual wxPen getPen() const = 0;
    virtual void setMaskMode(bool on) = 0;
    virtual bool isMaskMode() const = 0;
};

// The implementation object behind every effect DC: a graphics-context DC whose pen,
// brush, font and text-colour setters and text and bitmap drawing carry the effects.
class CEffectDCImpl : public wxGCDCImpl {
public:
    CEffectDCImpl(wxDC* owner, const wxMemoryDC& dc);
    CEffectDCImpl(wxDC* owner, const wxWindowDC& dc);

    void SetPen(const wxPen& pen) override;
    void SetBrush(const wxBrush& brush) override;
    void SetFont(const wxFont& font) override;
    void SetTextForeground(const wxColour& colour) override;
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override;
    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask = false) override;

    void lockBrush(const wxBrush* brush);
    void lockPen(const wxPen* pen);
    void setMaskMode(bool on);
    void setFontCaching(bool on);
    // How many fonts reached the toolkit through SetFont.
    int getAppliedFontCount() const { return m_appliedFonts; }
    void drawTextWithHalo(const wxString& text, int x, int y, const wxColour& textColour, const wxColour& haloColour);
    CircularTextState drawCircularTextStep(const wxString& text, int cx, int cy, double radius, double angle,
                                           double arcPosition, double lineHeight);

    bool maskMode = false;
    bool greyscale = false;
    bool penLocked = false;
    bool brushLocked = false;
    bool circularText = false;
    int circularDirection = 1;
    bool fontCaching = false;
    bool circularFinished = false;
    double lineHeight = 0;
    double angle = 0;
    double radius = 0;
    double arcPosition = 0;
    SPoint circleCentre;

private:
    void drawPlainText(const wxString& text, wxCoord x, wxCoord y);

    wxString m_cachedFont;
    int m_appliedFonts = 0;
};

// Keeps the memory DC that an effect DC over a bitmap draws through; it must outlive the
// implementation object, so it is a base constructed before the wxDC.
class CEffectDCTarget {
public:
    explicit CEffectDCTarget(wxMemoryDC* memoryDC) : m_memoryDC(memoryDC) {}

protected:
    std::unique_ptr<wxMemoryDC> m_memoryDC;
};

template <class DC, class Target> class TEffectDCBase : protected CEffectDCTarget, public wxDC, public virtual IEffectDC {
public:
    bool isBrushLocked() const override { return impl()->brushLocked; }
    bool isPenLocked() const override { return impl()->penLocked; }
    void lockBrush(const wxBrush* brush) override { impl()->lockBrush(brush); }
    wxBrush getBrush() const override { return impl()->GetBrush(); }
    void lockPen(const wxPen* pen) override { impl()->lockPen(pen); }
    wxPen getPen() const override { return impl()->GetPen(); }
    void setMaskMode(bool on) override { impl()->setMaskMode(on); }
    bool isMaskMode() const override { return impl()->maskMode; }

    void setFontCaching(bool on) { impl()->setFontCaching(on); }
    bool isFontCaching() const { return impl()->fontCaching; }
    int getAppliedFontCount() const { return impl()->getAppliedFontCount(); }
    void setGreyscale(bool on) { impl()->greyscale = on; }
    bool isGreyscale() const { return impl()->greyscale; }
    void setCircularText(bool on, int direction) {
        impl()->circularText = on;
        impl()->circularDirection = direction;
        impl()->circularFinished = false;
        impl()->lineHeight = 0;
    }
    bool isCircularText() const { return impl()->circularText; }
    bool isCircularTextFinished() const { return impl()->circularFinished; }
    void setCircleAngle(double radians) { impl()->angle = radians; }
    double getCircleAngle() const { return impl()->angle; }
    void setCircleRadius(double value) { impl()->radius = value; }
    double getCircleRadius() const { return impl()->radius; }
    void setCircleCentre(const SPoint& centre) { impl()->circleCentre = centre; }
    SPoint getCircleCentre() const { return impl()->circleCentre; }
    void drawCircularText(const wxString& text, int cx, int cy, double radius, double angle) {
        impl()->drawCircularTextStep(text, cx, cy, radius, angle, 0, 0);
    }
    void drawTextWithHalo(const wxString& text, int x, int y, const wxColour& textColour,
                          const wxColour& haloColour) {
        impl()->drawTextWithHalo(text, x, y, textColour, haloColour);
    }
    CircularTextState drawCircularTextStep(const wxString& text, int cx, int cy, double radius, double angle,
                                           double arcPosition, double lineHeight) {
        return impl()->drawCircularTextStep(text, cx, cy, radius, angle, arcPosition, lineHeight);
    }
    // A wrapper of this DC's graphics context; it must not outlive the DC.
    tessel::P<TEffectGraphicsContext> createGraphicsContext();

protected:
    explicit TEffectDCBase(Target target) : TEffectDCBase(target, ownMemoryDC(target)) {}

    CEffectDCImpl* impl() const { return static_cast<CEffectDCImpl*>(const_cast<wxDCImpl*>(GetImpl())); }

private:
    TEffectDCBase(Target target, wxMemoryDC* memoryDC)
        : CEffectDCTarget(memoryDC), wxDC(createImpl(this, target, memoryDC)) {}
    static wxMemoryDC* ownMemoryDC(Target target) {
        if constexpr (std::is_same_v<std::remove_cvref_t<Target>, wxBitmap>)
            return new wxMemoryDC(target);
        else
            return nullptr;
    }
    static CEffectDCImpl* createImpl(wxDC* owner, Target target, wxMemoryDC* memoryDC) {
        if constexpr (std::is_same_v<std::remove_cvref_t<Target>, wxBitmap>)
            return new CEffectDCImpl(owner, *memoryDC);
        else if constexpr (std::is_base_of_v<wxMemoryDC, std::remove_cvref_t<Target>>)
            return new CEffectDCImpl(owner, static_cast<const wxMemoryDC&>(target));
        else
            return new CEffectDCImpl(owner, static_cast<const wxWindowDC&>(target));
    }
};

template <class DC, class Target> class TEffectDC : public TEffectDCBase<DC, Target> {
public:
    // Opens the DC on the target and takes over mask mode and the locked pen and brush of
    // a target that is itself an effect DC.
    explicit TEffectDC(Target target) : TEffectDCBase<DC, Target>(target) {
        if (auto* outer = dynamic_cast<IEffectDC*>(&target)) {
            this->setMaskMode(outer->isMaskMode());
            if (outer->isPenLocked()) {
                const wxPen pen = outer->getPen();
                this->lockPen(&pen);
            }
            if (outer->isBrushLocked()) {
                const wxBrush brush = outer->getBrush();
                this->lockBrush(&brush);
            }
        }
    }
};

tessel::P<TEffectGraphicsContext> createEffectGraphicsContext(wxDC& dc, IEffectDC* effects);

template <class DC, class Target>
tessel::P<TEffectGraphicsContext> TEffectDCBase<DC, Target>::createGraphicsContext() {
    return createEffectGraphicsContext(*this, this);
}

} // namespace graphics
