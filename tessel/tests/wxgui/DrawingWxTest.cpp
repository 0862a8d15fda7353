#include "tessel/gui/scaleByDpi.h"
#include "tessel/gui/win32/CDCDraw.h"
#include "tessel/gui/win32/CDIBDraw.h"
#include "tessel/gui/win32/IWin32Font.h"

#include <gtest/gtest.h>
#include <pango/pango.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cairo.h>

// The drawing surfaces inside a running wx application.

using namespace tessel;
using namespace tessel::gui::win32;

namespace {

TEST(DrawingWxTest, SurfacesStartWithWxsGuiFont) {
    P<CDIBDraw> surface = make<CDIBDraw>(4, 4);
    HFONT font = dynamic_cast<IWin32Font*>(surface->getFont().get())->getHFONT();
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    EXPECT_EQ(wxString::FromUTF8(pango_font_description_get_family(font->description)), gui.GetFaceName());
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(font->description));
    EXPECT_GT(surface->getTextExtent(u"Wx").width, 0);
}

// A wx memory context's cairo context, drawn on at half opacity and painted back on flush.
TEST(DrawingWxTest, BlendsOnAWxGraphicsContext) {
    wxBitmap bitmap(20, 10, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        wxGraphicsContext* graphics = wxGraphicsContext::Create(dc);
        ASSERT_NE(graphics, nullptr);
        cairo_t* context = static_cast<cairo_t*>(graphics->GetNativeContext());
        ASSERT_NE(context, nullptr);
        {
            P<CDCDraw> surface = make<CDCDraw>(context, false);
            surface->setColor(0x0000FF);
            surface->fillRect({0, 0, 5, 10});
            surface->setColor(0xFFFFFF);
            surface->setOpacity(0.5);
            surface->fillRect({10, 0, 10, 10});
            EXPECT_TRUE(surface->isBuffering());
            surface->flush();
        }
        delete graphics;
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(2, 5), 255);
    EXPECT_EQ(image.GetGreen(2, 5), 0);
    EXPECT_EQ(image.GetRed(7, 5), 0);
    EXPECT_NEAR(image.GetRed(15, 5), 127, 1);
    EXPECT_NEAR(image.GetBlue(15, 5), 127, 1);
}

} // namespace
