#pragma once

#include "subtitle/ISubtitleParser.h"

#include "tessel/CObject.h"
#include "tessel/IURI.h"

namespace subtitle::srt {

// Parses a SubRip file (".srt", any case).
class CSrtSubtitleParser : public tessel::CObject, public virtual ISubtitleParser {
public:
    explicit CSrtSubtitleParser(const tessel::IURI& uri);

    tessel::P<tessel::CArray> parse() override;
    std::vector<tessel::P<ISubtitle>> parseToVector() override;

private:
    template <class Add> void run(Add add);

    tessel::P<tessel::IURI> m_uri;
};

} // namespace subtitle::srt
