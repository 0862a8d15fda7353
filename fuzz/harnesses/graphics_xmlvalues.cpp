#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "graphics/CXData.h"
#include "graphics/xmlValues.h"

#include "tessel/CException.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

// A document's value forms as a damaged file holds them: every reader of structured
// values on the root and its children, the extra-data collection and the enumerations.
// Fonts are left out: they need the display.
TAVISTREL_FUZZ_TARGET(graphics_xmlvalues) {
    wxLogNull quiet;
    wxMemoryInputStream input(data, size > fuzz::kMaxInput ? fuzz::kMaxInput : size);
    wxXmlDocument document;
    if (!document.Load(input) || !document.GetRoot())
        return;
    wxXmlNode* root = document.GetRoot();
    int nodes = 0;
    for (wxXmlNode* node = root; node && nodes < 1000; node = node == root ? root->GetChildren() : node->GetNext()) {
        ++nodes;
        graphics::SPoint point;
        graphics::SRect rect;
        graphics::SBox box;
        graphics::SBrush gradient;
        int x = 0, y = 0;
        wxColour colour;
        wxPen pen;
        wxBrush brush;
        wxFileName file;
        graphics::readPointElement(node, "position", point);
        graphics::readSizeElement(node, "size", point);
        graphics::readRectElement(node, "rect", rect);
        graphics::readBoxElement(node, "box", box);
        graphics::readIntPointElement(node, "point", x, y);
        graphics::readColourElement(node, "colour", colour);
        graphics::readPenElement(node, "pen", pen);
        graphics::readBrushElement(node, "brush", brush);
        graphics::readFileNameElement(node, "file", file);
        graphics::readGradientElement(node, "gradient", gradient);
        long number = 0;
        double value = 0;
        bool flag = false;
        int64_t big = 0;
        graphics::readAttributeLong(node, "long", number);
        graphics::readAttributeDouble(node, "double", value);
        graphics::readAttributeBool(node, "bool", flag);
        try {
            graphics::readAttributeInt64(node, "int64", big);
        } catch (const tessel::CException&) {
        }
        wxString text;
        if (graphics::readAttribute(node, "circle", text)) {
            try {
                graphics::circleTypeFromXml(text);
            } catch (const tessel::CException&) {
            }
        }
        tessel::P<graphics::CXDatas> extra = tessel::make<graphics::CXDatas>();
        extra->readXml(node, nullptr);
        // Whatever was read is written again.
        wxXmlNode out(wxXML_ELEMENT_NODE, "out");
        extra->writeXml(&out, nullptr);
        graphics::writeRectElement(&out, "rect", rect);
        graphics::writeBoxElement(&out, "box", box);
        graphics::writePenElement(&out, "pen", pen);
        graphics::writeBrushElement(&out, "brush", brush);
        graphics::writeGradientElement(&out, "gradient", gradient);
    }
}
