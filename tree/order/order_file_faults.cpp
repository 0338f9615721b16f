#include "tree/order/order_file_faults.h"

#include "tree/cli_texts.h"
#include "tree/order/order_file_lists.h"

namespace ramulet {

namespace {

// "[程序集], [子程序 NAME], ...": every heading an order file takes.
std::string headingsText(Language language) {
    std::string text;
    for (const OrderFileListKind& kind : orderFileListKinds()) {
        const std::u8string_view heading = kind.heading.utf8();
        if (!text.empty())
            text += clitext::kListSeparator.in(language);
        text +=
            "[" + std::string(heading.begin(), heading.end()) + (kind.namesOwner ? " NAME]" : "]");
    }
    return text;
}

}  // namespace

std::string orderFileFault(const OrderFileError& error, Language language) {
    using Kind = OrderFileError::Kind;
    switch (error.kind) {
        case Kind::kNotUtf8:
            return fillText(clitext::kOrderNotUtf8, language);
        case Kind::kNoHeading:
            return fillText(clitext::kOrderNoHeading, language);
        case Kind::kUnknownHeading:
            return fillText(clitext::kOrderUnknownHeading, language, {headingsText(language)});
        case Kind::kBadId:
            return fillText(clitext::kOrderBadId, language);
        case Kind::kUnknownSort:
            return fillText(clitext::kOrderUnknownSort, language);
        case Kind::kSortNotAlone:
            return fillText(clitext::kOrderSortNotAlone, language);
        case Kind::kNoSuchOwner:
            return fillText(clitext::kOrderNoSuchOwner, language);
        case Kind::kListAgain:
            return fillText(clitext::kOrderListAgain, language,
                            {std::to_string(error.earlierLine)});
        case Kind::kNotAName:
            return fillText(clitext::kOrderNotAName, language);
        case Kind::kFullWidthBrackets:
            return fillText(clitext::kOrderFullWidthBrackets, language);
    }
    return {};
}

}  // namespace ramulet
