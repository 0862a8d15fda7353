#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CTextFileReader.h"

using namespace tessel;

// A text file of unknown encoding: the first byte picks the assumed one.
TAVISTREL_FUZZ_TARGET(textfile) {
    if (size < 1)
        return;
    try {
        P<CTextFileReader> reader =
            make<CTextFileReader>(fuzz::streamOf(data + 1, size - 1).get(), int32_t(data[0] % 4));
        reader->getLineCount();
        while (reader->hasMoreLines())
            reader->readLine();
        reader->reset();
        reader->readRest();
    } catch (const CException&) {
    }
}
