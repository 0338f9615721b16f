// Fuzz target: any byte string taken as the plain bytes of a dropped file, through the load
// pipeline and the checks of pipeline_check.h, and its resource sections through the checks of
// resource_check.h; the same bytes also drive the byte reader that every section reader uses
// (reader_check.h) and the text conversions (text_check.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/pipeline_check.h"
#include "fuzz/reader_check.h"
#include "fuzz/resource_check.h"
#include "fuzz/text_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ramulet::fuzz::checkByteReader({data, size});
    ramulet::fuzz::checkTextConversions({data, size});
    ramulet::fuzz::checkResourceSections({data, size});
    ramulet::fuzz::checkLoadAndSave({data, size});
    return 0;
}
