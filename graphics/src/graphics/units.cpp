#include "graphics/units.h"

#include "graphics/xmlValues.h"
#include "wxutil/CLanguageManager.h"

#include "tessel/IString.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/wx/toWxString.h"

#include <charconv>
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace graphics {

namespace {

// The user's locale for one category, from the environment; none when it cannot be had.
class CUserLocale {
public:
    explicit CUserLocale(int mask) : m_locale(newlocale(mask, "", locale_t(0))) {}
    ~CUserLocale() {
        if (m_locale)
            freelocale(m_locale);
    }
    CUserLocale(const CUserLocale&) = delete;
    CUserLocale& operator=(const CUserLocale&) = delete;
    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

} // namespace

int getMeasurementSystem() {
    CUserLocale locale(LC_MEASUREMENT_MASK);
    if (!locale.get())
        return UNIT_MM;
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale.get());
    if (!value)
        return UNIT_MM;
    switch (value[0]) {
    case 1:
        return UNIT_CM;
    case 2:
        return UNIT_INCHES;
    default:
        return UNIT_MM;
    }
}

wxString getDecimalSeparator() {
    CUserLocale locale(LC_NUMERIC_MASK);
    if (!locale.get())
        return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, locale.get());
    if (!radix || !*radix)
        return ".";
    return wxString::FromUTF8(radix);
}

double inchesToMm(double inches) {
    return inches * 25.4;
}

double mmToInches(double millimetres) {
    return millimetres * 0.03937007874015748;
}

wxString formatNumber(double value, int width, int precision) {
    if (width == 0)
        precision = 6;
    if (precision < 0)
        precision = 6;
    if (precision > 60)
        precision = 60;
    char digits[512];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    std::string text = error == std::errc() ? std::string(digits, end) : std::string("0");
    if (width > 0 && int(text.size()) < width && width < 512)
        text.insert(0, size_t(width) - text.size(), ' ');
    wxString result = wxString::FromAscii(text.c_str());
    const wxString separator = getDecimalSeparator();
    if (separator != ".")
        result.Replace(".", separator);
    return result;
}

wxString getUnitName(bool longForm) {
    tessel::String text;
    switch (getMeasurementSystem()) {
    case UNIT_CM:
        text = tessel::getStringLocalizer()->translate(u"graphics.Unit.cm", u"cm");
        break;
    case UNIT_INCHES:
        text = longForm ? tessel::getStringLocalizer()->translate(u"graphics.Unit.Inches", u"inches")
                        : tessel::getStringLocalizer()->translate(u"graphics.Unit.InchesShort", u"\"");
        break;
    default:
        text = tessel::getStringLocalizer()->translate(u"graphics.Unit.mm", u"mm");
        break;
    }
    return tessel::toWxString(text);
}

wxString formatLength(double millimetres, bool withUnit, int width, int precision) {
    wxString text;
    switch (getMeasurementSystem()) {
    case UNIT_CM:
        text = formatNumber(millimetres / 10, width, precision > 0 ? precision - 1 : precision);
        break;
    case UNIT_INCHES:
        text = formatNumber(millimetres * 0.03937007874015748, width, precision + 1);
        break;
    default:
        text = formatNumber(millimetres, width, precision);
        break;
    }
    if (withUnit)
        text += " " + getUnitName(false);
    return text;
}

void setLengthText(double millimetres, wxTextCtrl* entry, wxWindow* label) {
    double value = millimetres;
    int precision = 2;
    switch (getMeasurementSystem()) {
    case UNIT_CM:
        value = millimetres / 10;
        break;
    case UNIT_INCHES:
        value = millimetres * 0.03937007874015748;
        precision = 3;
        break;
    default:
        break;
    }
    entry->SetValue(formatNumber(value, 1, precision));
    if (label)
        label->SetLabel(getUnitName(true));
}

void setPixelText(double value, wxTextCtrl* entry, wxWindow* label) {
    entry->SetValue(formatNumber(value, 1, 2));
    if (label) {
        wxString text;
        getTranslatedWxString(text, u"graphics.ArrangeType.Pixels", u"Pixels");
        label->SetLabel(text);
    }
}

void setNumberText(double value, wxTextCtrl* entry, int width, int precision) {
    entry->SetValue(formatNumber(value, width, precision));
}

double readNumberText(wxTextCtrl* entry, double minimum, double maximum) {
    double value = 0;
    if (!parseNumber(entry->GetValue(), value, minimum, maximum))
        return 0;
    return value;
}

double readLengthText(wxTextCtrl* entry, double minimum, double maximum) {
    const double value = readNumberText(entry, minimum, maximum);
    switch (getMeasurementSystem()) {
    case UNIT_CM:
        return value * 10;
    case UNIT_INCHES:
        return value * 25.4;
    default:
        return value;
    }
}

} // namespace graphics
