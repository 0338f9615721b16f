// The order-file reader fed any text: it answers with the sections or with an error naming a line
// of the text; put against the fixture project, the arrangement it asks for is either an error
// with a line, a refusal, or steps after which the project stands in that order. Failures abort.
#pragma once

#include "container/bytes.h"

namespace ramulet::fuzz {

void checkOrderFileReader(ByteView text);

}  // namespace ramulet::fuzz
