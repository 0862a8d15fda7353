#include "textSupport.h"

#include "tessel/CTextFileWriter.h"
#include "tessel/cast.h"
#include "tessel/IOutStream.h"
#include "tessel/IString.h"
#include "tessel/replaceFile.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <cmath>
#include <limits>

namespace playlist::detail {

using tessel::String;

std::u16string wideOf(const String& text) {
    String wide = tessel::toWChar(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()), size_t(wide->getByteLength() / 2));
}

String stringOf(const std::u16string& text) {
    return tessel::fromWChar(text.c_str(), int32_t(text.size()));
}

std::string utf8Of(const String& text) {
    String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

String fromUtf8(const char* text) {
    return tessel::wcharFromUTF8(text ? text : "");
}

bool isNullOrEmpty(const String& text) {
    return text->isNull() || text->isEmpty();
}

String oneLine(const String& text, bool tabs) {
    if (text->isNull())
        return text;
    std::u16string units = wideOf(text);
    bool changed = false;
    for (char16_t& unit : units) {
        if (unit == u'\r' || unit == u'\n' || (tabs && unit == u'\t')) {
            unit = u' ';
            changed = true;
        }
    }
    return changed ? stringOf(units) : text;
}

bool hasLineBreak(const String& text) {
    std::u16string units = wideOf(text);
    return units.find_first_of(u"\r\n") != std::u16string::npos;
}

double parseSeconds(const String& text) {
    const double value = tessel::parseDoubleOr(text, -1);
    return std::isfinite(value) ? value : -1;
}

int64_t roundToInt64(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(rounded);
}

std::u16string decimal(int64_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string trimmed(const std::u16string& text, char16_t c) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == c)
        ++begin;
    while (end > begin && text[end - 1] == c)
        --end;
    return text.substr(begin, end - begin);
}

bool startsWith(const std::u16string& text, const char16_t* prefix) {
    return text.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

bool isWritableLocation(const tessel::IURI* location, bool fileOnly) {
    if (!location || location->isEmpty() || location->isFolder())
        return false;
    if (location->isScheme(u"wpd") || location->isScheme(u"wmd"))
        return false;
    return !fileOnly || !location->hasScheme() || location->isScheme(u"file");
}

std::vector<SWritableItem> writableItems(tessel::IArray& items, bool fileOnly) {
    std::vector<SWritableItem> writable;
    const int32_t count = items.getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = tessel::checkedCast<IPlaylistItem>(items.get(i));
        if (!item)
            continue;
        tessel::P<tessel::IURI> location = item->getLocation();
        if (isWritableLocation(location, fileOnly))
            writable.push_back({item, location});
    }
    return writable;
}

void writeWholeText(const tessel::IURI& uri, const String& text, ETextForm form) {
    tessel::replaceFile(uri, [&](tessel::IOutStream& output) {
        tessel::P<tessel::CTextFileWriter> writer = tessel::make<tessel::CTextFileWriter>(&output, false);
        if (form == ETextForm::UTF8WithMark)
            writer->setBOMType(tessel::eBOMUTF8);
        else if (form == ETextForm::CodePage)
            writer->setBOMType(tessel::eBOMNone);
        writer->write(text);
        writer->flush();
    });
}

void writeWholeBytes(const tessel::IURI& uri, const std::string& bytes) {
    tessel::replaceFile(uri, [&](tessel::IOutStream& output) {
        output.write(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
        output.flush();
    });
}

tessel::P<tessel::IURI> folderOf(const tessel::IURI& uri) {
    tessel::P<tessel::IURI> copy = uri.clone();
    return copy->getParent();
}

} // namespace playlist::detail
