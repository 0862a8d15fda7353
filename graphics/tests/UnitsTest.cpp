#include "GraphicsTestSupport.h"

#include "graphics/units.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace graphics;

namespace {

// A text entry and a label in a frame of their own.
struct EntryFixture {
    EntryFixture() : frame(new wxFrame(nullptr, wxID_ANY, "units")) {
        entry = new wxTextCtrl(frame, wxID_ANY);
        label = new wxStaticText(frame, wxID_ANY, "");
    }
    ~EntryFixture() { frame->Destroy(); }
    wxFrame* frame;
    wxTextCtrl* entry;
    wxStaticText* label;
};

} // namespace

TEST(Units, MetricLocaleWithFullStop) {
    graphicstest::UserLocale british("en_GB.UTF-8");
    REQUIRE_LOCALE(british);
    EXPECT_EQ(getMeasurementSystem(), UNIT_CM);
    EXPECT_EQ(getDecimalSeparator(), ".");
    EXPECT_EQ(formatLength(123.456, true, 1, 2), "12.3 cm");
    EXPECT_EQ(formatLength(123.456, false, 1, 0), "12");
    EXPECT_EQ(formatNumber(2.0, 0, 5), "2.000000"); // six decimals whatever the precision
    EXPECT_EQ(formatNumber(1.5, 6, 1), "   1.5");
}

TEST(Units, MetricLocaleWithComma) {
    graphicstest::UserLocale german("de_DE.UTF-8");
    REQUIRE_LOCALE(german);
    EXPECT_EQ(getMeasurementSystem(), UNIT_CM);
    EXPECT_EQ(getDecimalSeparator(), ",");
    EXPECT_EQ(formatLength(123.456, true, 1, 2), "12,3 cm");
    EXPECT_EQ(formatNumber(2.0, 0, 5), "2,000000");
    EXPECT_EQ(getUnitName(true), "cm");

    EntryFixture ui;
    ui.entry->SetValue("2,5");
    EXPECT_DOUBLE_EQ(readLengthText(ui.entry, -1, -1), 25);
    EXPECT_DOUBLE_EQ(readLengthText(ui.entry, 0, 2), 20);
    ui.entry->SetValue("nonsense");
    EXPECT_EQ(readLengthText(ui.entry, -1, -1), 0);
    setLengthText(123.456, ui.entry, ui.label);
    EXPECT_EQ(ui.entry->GetValue(), "12,35");
    EXPECT_EQ(ui.label->GetLabel(), "cm");
    setPixelText(3, ui.entry, ui.label);
    EXPECT_EQ(ui.entry->GetValue(), "3,00");
    EXPECT_EQ(ui.label->GetLabel(), "Pixels");
}

TEST(Units, UnitedStatesLocaleUsesInches) {
    graphicstest::UserLocale american("en_US.UTF-8");
    REQUIRE_LOCALE(american);
    EXPECT_EQ(getMeasurementSystem(), UNIT_INCHES);
    EXPECT_EQ(formatLength(123.456, true, 1, 2), "4.860 \"");
    EXPECT_EQ(getUnitName(true), "inches");
    EntryFixture ui;
    ui.entry->SetValue("2");
    EXPECT_DOUBLE_EQ(readLengthText(ui.entry, -1, -1), 50.8);
    setLengthText(25.4, ui.entry, ui.label);
    EXPECT_EQ(ui.entry->GetValue(), "1.000");
}

TEST(Units, FormatNumberAndConversions) {
    EXPECT_EQ(formatNumber(-1.005, 8, 1).length(), 8u);
    EXPECT_DOUBLE_EQ(inchesToMm(1), 25.4);
    EXPECT_NEAR(mmToInches(25.4), 1, 1e-15);
}
