// What is wrong with an order file that cannot be used, in words, for the window and for the
// command line alike: the text of its kind from the table of texts (tree/cli_texts.h), with
// what it needs filled in (the headings there are, the line of the earlier heading).
#pragma once

#include <string>

#include "tree/language.h"
#include "tree/order/order_file.h"

namespace ramulet {

std::string orderFileFault(const OrderFileError& error, Language language);

}  // namespace ramulet
