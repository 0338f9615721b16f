#include "tree/item_kinds.h"

namespace ramulet {

Text kindName(int kind) {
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

}  // namespace ramulet
