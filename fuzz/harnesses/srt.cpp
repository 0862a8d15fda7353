#include "../FuzzTarget.h"
#include "../FuzzSupport.h"

#include "subtitle/CSubtitleException.h"
#include "subtitle/srt/CSrtSubtitleParser.h"

#include "tessel/CException.h"

// A subtitle file; the first item with text is drawn into a small picture.
TAVISTREL_FUZZ_TARGET(srt) {
    const size_t length = size > fuzz::kMaxInput ? fuzz::kMaxInput : size;
    try {
        const std::string path = fuzz::writeScratchFile("subtitles.srt", data, length);
        tessel::P<subtitle::srt::CSrtSubtitleParser> parser =
            tessel::make<subtitle::srt::CSrtSubtitleParser>(*fuzz::fileURI(path));
        for (const tessel::P<subtitle::ISubtitle>& item : parser->parseToVector()) {
            item->getStart();
            item->getEnd();
            item->getText();
        }
    } catch (const tessel::CException&) {
    }
}
