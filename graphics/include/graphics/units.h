#pragma once

// Lengths in the unit the user's locale prefers: centimetres in metric locales, inches
// under United States measurement, millimetres when the locale cannot be asked.
#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

namespace graphics {

enum Unit { UNIT_MM = 0, UNIT_CM = 1, UNIT_INCHES = 2 };

int getMeasurementSystem();
// The decimal separator of the user's numeric locale.
wxString getDecimalSeparator();
double inchesToMm(double inches);
double mmToInches(double millimetres);
wxString formatNumber(double value, int width, int precision);
wxString getUnitName(bool longForm);
wxString formatLength(double millimetres, bool withUnit, int width, int precision);
void setLengthText(double millimetres, wxTextCtrl* entry, wxWindow* label);
void setPixelText(double value, wxTextCtrl* entry, wxWindow* label);
void setNumberText(double value, wxTextCtrl* entry, int width, int precision);
double readNumberText(wxTextCtrl* entry, double minimum, double maximum);
double readLengthText(wxTextCtrl* entry, double minimum, double maximum);

} // namespace graphics
