#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "tessel/CException.h"
#include "tessel/stringConv.h"
#include "vlm_lang/CResourceFile.h"

#include <exception>
#include <typeinfo>

// A language pack read whole from a file, as one from a disc would be. The chunk layer
// beneath reports damage with a plain std::exception; the reader's own errors are the
// library's.
TAVISTREL_FUZZ_TARGET(vlm_lang_resource_file) {
    const std::string path = fuzz::writeScratchFile("pack.vlmlang", data, size);
    vlm_lang::CResourceFile reader;
    try {
        reader.readAll(tessel::fromUTF8(path.c_str()));
        reader.getAuthor();
    } catch (const tessel::CException&) {
    } catch (const std::exception& error) {
        if (typeid(error) != typeid(std::exception))
            throw;
    }
}
