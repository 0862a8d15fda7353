#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CStringFormat.h"

#include <cstring>

using namespace tessel;

// The input is the pattern (translations bring patterns from outside); every kind of
// argument is pushed until the pattern refuses one.
TAVISTREL_FUZZ_TARGET(stringformat) {
    try {
        P<CStringFormat> format = make<CStringFormat>(fuzz::textOf(data, size));
        for (int i = 0; i < 8; ++i) {
            try {
                switch (i % 5) {
                case 0: format->pushInt(-12345); break;
                case 1: format->pushDouble(2.5e-3); break;
                case 2: format->pushString(String(u"text")); break;
                case 3: format->pushChar(u'x'); break;
                default: format->pushUInt64(~uint64_t(0)); break;
                }
            } catch (const CException&) {
            }
        }
        format->getString();
    } catch (const CException&) {
    }
}
