#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "freedb/CFreeDBQueryCommand.h"
#include "freedb/CFreeDBReadCommand.h"
#include "freedb/CFreeDBInfoRetriever.h"

#include "tessel/CException.h"

#include <string>

using namespace tessel;

// A CD database server's reply body, parsed both as a query's answer and as a read's
// record; the matches found also go through the lookup's likeness rule.
TAVISTREL_FUZZ_TARGET(freedb_reply) {
    if (size > fuzz::kMaxInput)
        size = fuzz::kMaxInput;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    P<IURI> server = make<CURI>(String("http://127.0.0.1:1"));
    try {
        P<freedb::CFreeDBDiscInfo> disc = make<freedb::CFreeDBDiscInfo>();
        disc->addTrack(0, 150, 22500);
        disc->computeDiscId();
        P<freedb::CFreeDBQueryCommand> query =
            make<freedb::CFreeDBQueryCommand>(disc.get(), String("fuzz"), String("1"), nullptr, server.get());
        query->acceptReply(reply);
        query->getErrorText();
        if (query->getMatchCount() > 1 && query->getMatchCount() < 50)
            freedb::CFreeDBInfoRetriever::areMatchesAlike(query->getMatches().get());

        P<freedb::CFreeDBDiscDesc> match = make<freedb::CFreeDBDiscDesc>(String("rock"), 0x0701e002, String("A / B"));
        P<freedb::CFreeDBReadCommand> read =
            make<freedb::CFreeDBReadCommand>(match.get(), String("fuzz"), String("1"), nullptr, server.get());
        read->acceptReply(reply);
        if (P<freedb::CAudioCDInfo> result = read->getResult())
            make<freedb::CAudioCDInfo>(*result);
    } catch (const CException&) {
    }
}
