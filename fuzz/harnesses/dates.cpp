#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CDateTimeParserRFC2822.h"
#include "tessel/CException.h"
#include "tessel/CISO8601Parser.h"

using namespace tessel;

// Mail and feed dates, and ISO 8601 times, from the same text.
TAVISTREL_FUZZ_TARGET(dates) {
    const String text = fuzz::textOf(data, size);
    try {
        CDateTimeParserRFC2822 parser;
        parser.parse(text);
    } catch (const CException&) {
    }
    try {
        CISO8601Parser parser;
        parser.parse(text);
    } catch (const CException&) {
    }
}
