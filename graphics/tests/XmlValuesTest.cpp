#include "GraphicsTestSupport.h"

#include "graphics/xmlValues.h"
#include "wxutil/CWXError.h"

#include "tessel/CException.h"
#include "tessel/wx/toWxString.h"

#include <gtest/gtest.h>

using namespace graphics;

namespace {

wxString attribute(wxXmlNode* node, const char* name) {
    return node->GetAttribute(name, "<absent>");
}

} // namespace

TEST(XmlValues, DoublesAreWrittenInTheGFormWithAFullStop) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"},     {0.5, "0.5"},          {1e6, "1e+06"},   {123456, "123456"},
                 {-2.25, "-2.25"}, {0.0001, "0.0001"},    {1e-5, "1e-05"},  {0.1, "0.1"},
                 {3, "3"},         {1234567.5, "1.2345675e+06"}};
    wxXmlNode node(wxXML_ELEMENT_NODE, "n");
    for (const auto& c : cases) {
        writeAttributeDouble(&node, "v", c.value);
        EXPECT_EQ(attribute(&node, "v"), c.text) << c.value;
        double back = 0;
        EXPECT_TRUE(readAttributeDouble(&node, "v", back));
        EXPECT_EQ(back, c.value);
    }
}

TEST(XmlValues, CommaLocaleWritesAFullStopAndReadsBothForms) {
    graphicstest::UserLocale german("de_DE.UTF-8");
    REQUIRE_LOCALE(german);
    wxXmlNode node(wxXML_ELEMENT_NODE, "n");
    writeAttributeDouble(&node, "v", 1.5);
    EXPECT_EQ(attribute(&node, "v"), "1.5");
    writeAttributeDouble(&node, "v", 1e6);
    EXPECT_EQ(attribute(&node, "v"), "1e+06");
    for (const char* text : {"1,5", "1.5"}) {
        double out = 0;
        EXPECT_TRUE(parseNumber(text, out, -1, -1)) << text;
        EXPECT_EQ(out, 1.5) << text;
    }
}

TEST(XmlValues, ParseNumberBoundsAndFailures) {
    const struct {
        const char* text;
        double minimum, maximum, out;
        bool ok;
    } cases[] = {{"12", 0, 10, 10, true},    {"abc", -1, -1, 0, false},  {"-5", 0, -1, 0, true},
                 {"-5", -1, -1, -5, true},   {" 1", -1, -1, 0, false},   {"2,5", -1, -1, 2.5, true},
                 {"", -1, -1, 0, false},     {"1e3", -1, 100, 100, true}};
    for (const auto& c : cases) {
        double out = 99;
        EXPECT_EQ(parseNumber(c.text, out, c.minimum, c.maximum), c.ok) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
}

TEST(XmlValues, ScalarReadersAndWriters) {
    wxXmlNode node(wxXML_ELEMENT_NODE, "n");
    writeAttribute(&node, "t", "x");
    writeAttribute(&node, "t", "");
    EXPECT_FALSE(node.HasAttribute("t"));

    bool flag = false;
    node.AddAttribute("b", "TRUE");
    EXPECT_TRUE(readAttributeBool(&node, "b", flag));
    EXPECT_TRUE(flag);
    writeAttribute(&node, "b", "yes");
    EXPECT_FALSE(readAttributeBool(&node, "b", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(readAttributeBool(&node, "absent", flag));
    EXPECT_TRUE(flag);

    long number = 7;
    writeAttribute(&node, "l", "12abc");
    EXPECT_FALSE(readAttributeLong(&node, "l", number));
    EXPECT_EQ(number, 12);
    number = 7;
    EXPECT_FALSE(readAttributeLong(&node, "absent", number));
    EXPECT_EQ(number, 7);

    writeAttributeInt64(&node, "big", -9000000000LL);
    EXPECT_EQ(attribute(&node, "big"), "-9000000000");
    int64_t big = 0;
    EXPECT_TRUE(readAttributeInt64(&node, "big", big));
    EXPECT_EQ(big, -9000000000LL);
    writeAttribute(&node, "big", "9x");
    EXPECT_THROW(readAttributeInt64(&node, "big", big), tessel::CParseError);

    writeAttributeBool(&node, "f", false);
    EXPECT_EQ(attribute(&node, "f"), "false");
    writeAttributeInt(&node, "i", -3);
    EXPECT_EQ(attribute(&node, "i"), "-3");
}

TEST(XmlValues, StructuredValuesRoundTrip) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "root");
    writePointElement(&root, "position", SPoint(1.5, -2.0));
    writeSizeElement(&root, "size", SPoint(10.0, 20.0));
    writeRectElement(&root, "rect", SRect(1, 2, 3, 4));
    writeBoxElement(&root, "box", SBox(1, 2, 3, 4, 0.5, 0.25, 0.125, 1));
    writeIntPointElement(&root, "ip", -4, 9);
    writeColourElement(&root, "colour", wxColour(10, 20, 30, 40));
    writePenElement(&root, "pen", wxPen(wxColour(1, 2, 3), 4, wxPENSTYLE_DOT));
    writeBrushElement(&root, "brush", wxBrush(wxColour(5, 6, 7), wxBRUSHSTYLE_CROSS_HATCH));
    writeFileNameElement(&root, "file", wxFileName("/tmp/folder", "name.txt"));
    writeGradientElement(&root, "gradient", SBrush(*wxRED, *wxBLUE, 2));

    SPoint point, size;
    SRect rect;
    SBox box;
    int ix = 0, iy = 0;
    wxColour colour;
    wxPen pen;
    wxBrush brush;
    wxFileName file;
    SBrush gradient;
    EXPECT_TRUE(readPointElement(&root, "Position", point)); // names ignore case
    EXPECT_TRUE(readSizeElement(&root, "size", size));
    EXPECT_TRUE(readRectElement(&root, "rect", rect));
    EXPECT_TRUE(readBoxElement(&root, "box", box));
    EXPECT_TRUE(readIntPointElement(&root, "ip", ix, iy));
    EXPECT_TRUE(readColourElement(&root, "colour", colour));
    EXPECT_TRUE(readPenElement(&root, "pen", pen));
    EXPECT_TRUE(readBrushElement(&root, "brush", brush));
    EXPECT_TRUE(readFileNameElement(&root, "file", file));
    EXPECT_TRUE(readGradientElement(&root, "gradient", gradient));
    EXPECT_DOUBLE_EQ(point.x, 1.5);
    EXPECT_DOUBLE_EQ(size.y, 20);
    EXPECT_DOUBLE_EQ(rect.width, 3);
    EXPECT_DOUBLE_EQ(box.left, 1);
    EXPECT_DOUBLE_EQ(box.top, 2);
    EXPECT_DOUBLE_EQ(box.rightFactor, 0.125);
    EXPECT_EQ(ix, -4);
    EXPECT_EQ(iy, 9);
    EXPECT_EQ(colour, wxColour(10, 20, 30, 40));
    EXPECT_EQ(pen.GetWidth(), 4);
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(pen.GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(brush.GetStyle(), wxBRUSHSTYLE_CROSS_HATCH);
    EXPECT_EQ(file.GetFullPath(), "/tmp/folder/name.txt");
    EXPECT_TRUE(gradient.ok);
    EXPECT_EQ(gradient.secondColour, *wxBLUE);
    EXPECT_EQ(gradient.style, 0); // not touched

    SRect untouched(9, 9, 9, 9);
    EXPECT_FALSE(readRectElement(&root, "missing", untouched));
    EXPECT_DOUBLE_EQ(untouched.x, 9);
}

TEST(XmlValues, FontsRoundTrip) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "root");
    wxFont font(13, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "DejaVu Sans");
    writeFontElement(&root, "font", font);
    wxFont back;
    ASSERT_TRUE(readFontElement(&root, "font", back));
    EXPECT_EQ(back.GetPointSize(), 13);
    EXPECT_EQ(back.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(back.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(back.GetUnderlined());
}

TEST(XmlValues, ColoursWithoutAlphaAreTransparentAndChannelsAreCut) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "root");
    auto* child = new wxXmlNode(&root, wxXML_ELEMENT_NODE, "c");
    child->AddAttribute("red", "255");
    wxColour colour;
    ASSERT_TRUE(readColourElement(&root, "c", colour));
    EXPECT_EQ(colour, wxColour(255, 0, 0, 0));
    child->DeleteAttribute("red");
    child->AddAttribute("red", "257");
    readColourElement(&root, "c", colour);
    EXPECT_EQ(colour.Red(), 1);
}

TEST(XmlValues, ElementWritersAppendAndNodesKeepTheirOrder) {
    wxXmlNode root(wxXML_ELEMENT_NODE, "root");
    writePointElement(&root, "p", SPoint(1.0, 1.0));
    writePointElement(&root, "p", SPoint(2.0, 2.0));
    newXmlTextElement(&root, "t", "text");
    wxXmlNode* cdata = newXmlCDataNode(&root, "base64");
    wxXmlNode* first = root.GetChildren();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(attribute(first, "x"), "1");
    EXPECT_EQ(attribute(first->GetNext(), "x"), "2");
    EXPECT_EQ(first->GetNext()->GetNext()->GetNodeContent(), "text");
    EXPECT_EQ(first->GetNext()->GetNext()->GetNext(), cdata);
    EXPECT_EQ(cdata->GetType(), wxXML_CDATA_SECTION_NODE);
    SPoint p;
    readPointElement(&root, "P", p);
    EXPECT_DOUBLE_EQ(p.x, 1);
}

TEST(XmlValues, EnumerationTexts) {
    EXPECT_EQ(circleTypeFromXml("Convex"), CIRCLE_CONVEX);
    EXPECT_EQ(circleTypeFromXml("CONCAV"), CIRCLE_CONCAV);
    EXPECT_EQ(circleTypeToXml(CIRCLE_CONCAV), "concav");
    try {
        circleTypeFromXml("concave");
        FAIL() << "no error";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(error.getWxMessage(), "CircleTypeFromXml. Unknwown type:concave");
        EXPECT_STREQ(error.what(), "CircleTypeFromXml. Unknwown type:concave");
    }
    EXPECT_THROW(circleTypeToXml(CircleType(7)), wxutil::CWXError);
    EXPECT_EQ(arrangeTypeToString(ARRANGE_FITTO_VERTICAL), "Fit to (Vertical)");
    EXPECT_THROW(arrangeTypeToString(ArrangeType(6)), wxutil::CWXError);
}

TEST(WXError, EmptyMessagesAndClones) {
    const wxutil::CWXError empty{wxString()};
    EXPECT_EQ(tessel::toWxString(empty.getName()), "Error");
    EXPECT_EQ(tessel::toWxString(empty.getMessage()), "Unspecified error");
    const wxutil::CWXError error("broken");
    tessel::P<tessel::CException> copy = error.clone();
    auto* typed = dynamic_cast<wxutil::CWXError*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getWxMessage(), "broken");
    EXPECT_EQ(tessel::toWxString(typed->getMessage()), "broken");
}
