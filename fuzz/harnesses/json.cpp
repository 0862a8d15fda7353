#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CJsonParser.h"
#include "tessel/CJsonPrinter.h"
#include "tessel/IVariant.h"

using namespace tessel;

// Parses the text and prints what came out, as the settings and server answers are.
TAVISTREL_FUZZ_TARGET(json) {
    try {
        P<IVariant> value = make<CJsonParser>()->parse(fuzz::textOf(data, size));
        if (value)
            make<CJsonPrinter>(true)->printValue(value);
    } catch (const CException&) {
    }
}
