#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CXmlDocument.h"

using namespace tessel;

// Loads a document and prints it again.
TAVISTREL_FUZZ_TARGET(xml) {
    try {
        P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
        document->load(*fuzz::streamOf(data, size, "file:///fuzz/input.xml"));
        P<CMemoryIOStream> output = make<CMemoryIOStream>();
        document->save(*output);
    } catch (const CException&) {
    }
}
