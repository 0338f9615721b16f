#include "tree/tree_builder.h"

#include "tree/order/list_kinds.h"
#include "tree/sub_order.h"

namespace ramulet {

namespace {

using Kind = OrderScope::Kind;

TreeNode& addTreeNode(TreeNode& parent, int image, const Text& text, TreeNodeTag tag,
                      NodeGroup group = NodeGroup::kNone) {
    parent.children.push_back(TreeNode{text, image, tag, {}, group});
    return parent.children.back();
}

// The group node of a kind of list, with its text, tag and group from the table of list kinds.
TreeNode groupNode(int image, Kind kind) {
    const ListKind& row = listKindOf(kind);
    return TreeNode{row.groupText->gbk(), image, row.groupTag, {}, row.group};
}

TreeNode& addGroupNode(TreeNode& parent, int image, Kind kind) {
    parent.children.push_back(groupNode(image, kind));
    return parent.children.back();
}

// Assemblies directly under the root with their subs in the author's order (sub_order.h), then
// the groups of globals, data types and DLL commands that are not empty.
void addProgramNodes(TreeNode& root, const ProgramSection& program) {
    const std::vector<std::vector<size_t>> subs = shownSubs(program);
    for (size_t a = 0; a < program.assemblies.size(); ++a) {
        const AssemblyRecord& assembly = program.assemblies[a];
        TreeNode& node =
            addTreeNode(root, assembly.word2 == 0 ? kImageAssembly : kImageAssemblyWithBase,
                        assembly.name, assembly.key.id);
        node.children.reserve(subs[a].size());
        for (const size_t s : subs[a])
            addTreeNode(node, kImageSub, program.subs[s].name, program.subs[s].key.id);
    }
    if (!program.globals.empty()) {
        TreeNode& group = addGroupNode(root, kImageGlobal, Kind::kGlobals);
        group.children.reserve(program.globals.size());
        for (const VariableRecord& v : program.globals)
            addTreeNode(group, kImageGlobal, v.name, v.key.id);
    }
    if (!program.dataTypes.empty()) {
        TreeNode& group = addGroupNode(root, kImageAssemblyWithBase, Kind::kDataTypes);
        group.children.reserve(program.dataTypes.size());
        for (const DataTypeRecord& d : program.dataTypes) {
            addTreeNode(group, kImageAssemblyWithBase, d.name, d.key.id);
        }
    }
    if (!program.dllCommands.empty()) {
        TreeNode& group = addGroupNode(root, kImageDllGroup, Kind::kDllCommands);
        group.children.reserve(program.dllCommands.size());
        for (const DllCommandRecord& d : program.dllCommands) {
            addTreeNode(group, kImageDllCommand, d.name, d.key.id);
        }
    }
}

void addResourceNodes(TreeNode& root, const ResourceSection& resources) {
    if (!resources.windows.empty()) {
        TreeNode& group = addGroupNode(root, kImageWindow, Kind::kWindows);
        group.children.reserve(resources.windows.size());
        for (const WindowRecord& w : resources.windows)
            addTreeNode(group, kImageWindow, w.name, w.key.id);
    }
    // Built apart and appended when complete: a reference into a child list that is still
    // growing would not stay valid.
    TreeNode constants = groupNode(kImageConstant, Kind::kConstants);
    TreeNode sounds = groupNode(kImageSound, Kind::kSounds);
    TreeNode pictures = groupNode(kImagePicture, Kind::kPictures);
    for (const ConstantRecord& c : resources.constants) {
        const std::optional<ResourceClass> shown = shownClassOf(c);
        if (!shown)
            continue;
        switch (*shown) {
            case ResourceClass::Constant:
                addTreeNode(constants, kImageConstant, c.name, c.key.id);
                break;
            case ResourceClass::Sound:
                addTreeNode(sounds, kImageSound, c.name, c.key.id);
                break;
            case ResourceClass::Picture:
                addTreeNode(pictures, kImagePicture, c.name, c.key.id);
                break;
        }
    }
    root.children.push_back(std::move(constants));
    TreeNode& table = addTreeNode(root, kImageResourceTable, nodetext::kResourceTable, 0,
                                  NodeGroup::kResourceTable);
    table.children.push_back(std::move(sounds));
    table.children.push_back(std::move(pictures));
}

}  // namespace

Text modulePathFilePart(const Text& path) {
    if (!path.empty() && path[0] == '$')
        return path.substr(1);
    size_t lastSeparator = Text::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<uint8_t>(path[i]);
        if (byte >= 0x80) {
            ++i;  // the second byte of a double-byte character is never a separator
        } else if (byte == '\\') {
            lastSeparator = i;
        }
    }
    return lastSeparator == Text::npos ? path : path.substr(lastSeparator + 1);
}

ProgramTreeContent buildProgramTree(const ProjectModel& model) {
    ProgramTreeContent content;
    content.infoText = renderSystemInfo(model.systemInfo) + Text(25, '=') + "\r\n" +
                       renderUserInfo(model.userInfo);
    content.root = TreeNode{nodetext::kRoot, kImageRoot, 0, {}, NodeGroup::kNone};
    TreeNode& root = content.root;
    // Every child list is given its size before it is filled (the root's: one node per
    // assembly and at most eight groups), so that no list moves its nodes as it grows.
    root.children.reserve(model.workingProgram().assemblies.size() + 8);
    addProgramNodes(root, model.workingProgram());
    addResourceNodes(root, model.workingResources());

    TreeNode& modules =
        addTreeNode(root, kImageModuleTable, nodetext::kModules, 0, NodeGroup::kModules);
    modules.children.reserve(model.moduleReferences.size());
    for (const ModuleReference& m : model.moduleReferences) {
        addTreeNode(modules, kImageModule, m.name + " - " + modulePathFilePart(m.path), 0);
    }
    TreeNode& external =
        addTreeNode(root, kImageModule, nodetext::kExternalFiles, 0, NodeGroup::kExternalFiles);
    external.children.reserve(model.externalFiles.entries.size());
    for (const Text& entry : model.externalFiles.entries)
        addTreeNode(external, kImageModule, entry, 0);
    return content;
}

ProgramTreeContent refreshProgramTree(ProjectModel& model) {
    setApartForRefresh(model);
    return buildProgramTree(model);
}

}  // namespace ramulet
