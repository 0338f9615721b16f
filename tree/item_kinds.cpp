/*
 * Builds GBK display texts. kindName looks a kind code up in kKindNames, and the report builders
 * join kind names, taken from the top byte of each node tag, with the item texts and the
 * reporttext pieces.
 */
#include "tree/item_kinds.h"

namespace ramulet {

Text kindName(int kind) {
    // A linear search of the table: 9 finds its entry, while a code such as 1 falls through to
    // kUnknownKind.
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return kUnknownKind;
}

Text moveReportText(TreeNodeTag newTag, const Text& newText, TreeNodeTag targetTag,
                    const Text& targetText) {
    using namespace reporttext;
    return "[" + kindName(kindOf(newTag)) + kOpen + newText + kBetween +
           kindName(kindOf(targetTag)) + kOpen + targetText + kClose;
}

Text blockReportText(TreeNodeTag firstTag, const std::vector<Text>& names, TreeNodeTag targetTag,
                     const Text& targetText) {
    using namespace reporttext;
    constexpr size_t kNamed = 3;
    Text text = kBlockStart + std::to_string(names.size()) + kBlockCount + "[" +
                kindName(kindOf(firstTag)) + kOpen;
    for (size_t i = 0; i < names.size() && i < kNamed; ++i)
        text += (i == 0 ? Text{} : kJoin.gbk()) + names[i];
    // With five names, the first three are joined and the other two are only counted. kMore ends
    // the last name itself, so only the rest of kBetween follows.
    if (names.size() > kNamed)
        text += kMore.gbk() + "  > >  [";
    else
        text += kBetween;
    return text + kindName(kindOf(targetTag)) + kOpen + targetText + kClose;
}

Text memberRefusalText(TreeNodeTag tag, const Text& text, const Text& why) {
    using namespace reporttext;
    // A node of no item's kind (a group node) is named by its text alone: kOpen without its "]".
    const Text named =
        kindOf(tag) != 0 ? "[" + kindName(kindOf(tag)) + kOpen.gbk() : kOpen.gbk().substr(1);
    return named + text + kMemberRefused + why;
}

}  // namespace ramulet
