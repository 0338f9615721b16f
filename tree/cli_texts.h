// Every text ramulet-cli prints, Chinese and English side by side (language.h), and the texts of
// order files' faults, which the window shows as well (in Chinese). The texts that the window
// and the command line share from elsewhere (the refusals of a move, the file errors of a load)
// stay as they are in both languages. Each entry is listed in kAll, so that a test finds every
// text in both forms.
#pragma once

#include "tree/language.h"

namespace ramulet::clitext {

// -h.
inline constexpr TwoLanguageText kUsage{
    R"(用法：ramulet-cli COMMAND FILE [options]

读入一个易语言源文件（.e），调整它各个列表的顺序：顶层的程序集（程序集、窗口程序集和类）、
每个程序集的子程序，以及全局变量、自定义数据类型和 Dll 命令。保存会改变这些顺序，把项目隐藏的
项目移到各自表的末尾，并重新计算各节的节头；check 列出改变之处。顺序文件（见下）把每个列表的
顺序写成项目旁的纯文本。

NODE 是节点的路径：树里显示的位置，从 1 数起，用点连接：3 是根的第三个子节点，3.2 是它下面的
第二个节点；0 是根。show --paths 列出每个节点的路径。

命令：
  show FILE [--paths]               显示项目信息、一行“----”，然后是程序树：每个节点一行，每深一
                                    层缩进两个空格，带图标序号、标记和文本；用 --paths 时每行
                                    先写节点的路径和一个制表符
  save FILE -o OUT                  载入后原样保存（与关闭窗口时保存相同）
  sort FILE [NODE] [--by length|name] -o OUT
                                    把 NODE（默认：根下的程序集）下的节点按名称的字节长度
                                    （默认）或按名称排序，然后保存
  move FILE PATHS TARGET [--after] -o OUT
                                    把节点 PATHS 放到同级节点 TARGET 之前（用 --after 时放到
                                    之后），或放到父节点 TARGET 上（此时放在最前），然后保存；
                                    PATHS 和 TARGET 是 NODE 路径，例如 move FILE 3 0 把第三个
                                    顶层项目放到最前。PATHS 可以用逗号列出同一列表的几个节点，
                                    也可以写范围：3.2,3.5,3.7-3.9 把这五个节点按现在的顺序
                                    作为一块移动
  move-sub FILE ITEM FROM TO [--after] -o OUT
                                    在顶层节点 ITEM 下，把子程序 FROM 放到子程序 TO 之前（用
                                    --after 时放到之后），位置按树里显示的从 1 数起；TO 为 0 表示
                                    ITEM 自己的节点（放在第一个子程序之前）；只改变 ITEM 的子程序
                                    顺序表
  sort-subs FILE ITEM -o OUT        把顶层节点 ITEM 的子程序按名称的字节长度排序，然后保存
  check FILE                        在内存里保存一次，逐节与文件比较；像 cmp 一样回答：逐字节
                                    相同时退出状态为 0，保存会有不同时为 1（受保护的文件总是
                                    1：保存写出的文件没有密码），相同但文件已损坏时为 6；指出
                                    每个损坏的节和它哪里不对
  order FILE [-o ORDER]             把每个列表的顺序写成顺序文件：写到 ORDER，或写到标准输出
                                    （不能显示为顺序的文件只写一行说明，退出状态仍为 0，供
                                    git diff 使用）
  apply FILE ORDER -o OUT           把顺序文件 ORDER 写到的每个列表排成它的顺序，然后保存；
                                    它写了而项目里没有的项目在标准错误上列出并跳过
  apply --check FILE ORDER          不写任何文件：项目符合 ORDER 的顺序时退出状态为 0；有项目
                                    不在应在的位置、ORDER 写了项目里没有的项目或写错了标识、
                                    或 ORDER 什么也没有要求时为 1，并按行号列出（供提交前钩子
                                    或持续集成使用）

选项：
  -o OUT                            要写出的文件；写完整后才替换
  --password TEXT                   受保护文件的密码；不给时在终端上询问
  --by length|name                  sort 的顺序：按名称的字节长度，或按名称（GBK 字节，A-Z 同
                                    a-z；常用汉字按拼音顺序）
  --backup                          先把已有的 OUT 保留为 NAME.bak.e（对 NAME.e 而言）
  --after                           move、move-sub：把 PATHS（FROM）放到 TARGET（TO）之后
                                    而不是之前
  --paths                           show：每个节点的行先写它的路径和一个制表符
  --check                           apply：只与顺序文件比较，不写任何文件
  -h, --help                        显示本说明
  --version                         显示版本

顺序文件：
  UTF-8 文本，行以 CR LF、LF 或 CR 结束。标题说明是哪个列表：[程序集] 程序集，[子程序 NAME]
  程序集 NAME 的子程序，[全局变量]、[自定义数据类型]、[Dll命令]、[窗口]、[常量]、[图片] 或
  [声音]。标题下每行一个项目，写它的名称（与 show 显示的相同），按想要的顺序；或者只写一行
  @按名称排序 或 @按名称长度排序，给这个列表排序。名称里没有空格：名称里的空格写作 \x20；
  以 ; 开头的行是注释，注释必须单独成行；行两端的空格不算。名称重复或为空的项目在制表符后
  写出它的标识（#0x04000012）；名称重复的程序集的子程序标题也一样。标题要用半角方括号 [ ]。
  顺序文件没有写到的项目留在它原来紧跟的项目之后；顺序文件没有写到的列表保持不变。例如：
    ; 程序集、其中一个程序集的子程序、按名称排序的 Dll 命令
    [程序集]
    类_文件读写
    窗口程序集_启动窗口
    [子程序 类_文件读写]
    写出文件
    读入文件
    [Dll命令]
    @按名称排序
  若程序集原来依次是 窗口程序集_启动窗口、程序集_工具、类_文件读写、程序集_网络通信模块，
  这个顺序文件把它们排成 类_文件读写、程序集_网络通信模块、窗口程序集_启动窗口、程序集_工具：
  没有写到的 程序集_网络通信模块 跟着它原来紧跟的 类_文件读写，程序集_工具 跟着
  窗口程序集_启动窗口。

退出状态：
  0  成功
  1  移动或排序被拒绝（窗口的 Tip 文本说明原因），或 check 发现不同；apply：某个列表不能排成
     顺序文件的顺序，或顺序文件什么也没有要求；apply --check：项目不符合顺序文件
  2  参数错误、位置不存在，或顺序文件不能使用（指出它的行）
  3  文件无法读取或不是源文件（包括版本未知的受保护文件），或顺序文件无法读取
  4  受保护文件的密码缺失或错误，或是受保护的模块文件
  5  输出无法写出；没有替换任何文件
  6  文件已损坏，见上面的行（每个损坏的节在标准错误上一行）。命令做完了要求的事；2 到 5、
     然后 1 排在它前面。order 写到标准输出时只要写出了顺序就以 0 结束（git 的文本转换遇到
     别的状态就停止）
退出状态不是 0 或 6 时不写出任何文件。

示例：
  ramulet-cli show project.e --paths              每个节点和它的路径
  ramulet-cli move project.e 3 5 -o new.e         节点 3 放到节点 5 之前
  ramulet-cli move project.e 8.1 8.2 --after -o new.e
                                                  在节点 8（一个分组）里，把第一项放到第二项
                                                  之后
  ramulet-cli move project.e 8.2,8.4-8.6 8.1 -o new.e
                                                  在节点 8 里，把第 2、4、5、6 项作为一块放到
                                                  第一项之前
  ramulet-cli sort project.e 8 --by name -o new.e
                                                  节点 8 的项目按名称排序
  ramulet-cli order project.e -o project.order.txt
                                                  每个列表的顺序，放进 git
  ramulet-cli apply --check project.e project.order.txt
                                                  项目是否符合这个顺序？
  让 git diff 显示 .e 文件的顺序（在 .gitattributes 里写 *.e diff=ramulet 和 *.ec diff=ramulet）：
    git config diff.ramulet.textconv "ramulet-cli order"
  在 POSIX sh 里处理一个文件夹，写出每个失败的文件和它的退出状态：
    mkdir sorted
    for f in *.e; do ramulet-cli sort "$f" -o "sorted/$f" || echo "$f: $?"; done
  在 cmd.exe 里处理一个文件夹，写出保存会改变或无法读取的每个文件（在 .bat 文件里把 %f 写作
  %%f）：
    for %f in (*.e) do @ramulet-cli check "%f" >nul || echo %f
)",
    R"(usage: ramulet-cli COMMAND FILE [options]

Reads an Easy Language source file (.e) and works on the order of its lists: the top-level
program items (assemblies, window assemblies and classes), the subs of each of them, and the
global variables, data types and DLL commands. A save changes those orders, moves items the
project hides to the end of their tables and recomputes the section heads; check shows where.
An order file (below) keeps the order of every list as plain text beside the project.

A NODE is named by its path of positions as the tree shows them, counted from 1 and joined by
dots: 3 is the root's third child, 3.2 the second node under that; 0 is the root. show --paths
prints every node's path.

commands:
  show FILE [--paths]               print the project information, a line "----", then the
                                    program tree: one node per line, indented two spaces per
                                    level, with image index, tag and text; with --paths each
                                    line starts with the node's path and a tab
  save FILE -o OUT                  load and save without change (what closing the window and
                                    saving does)
  sort FILE [NODE] [--by length|name] -o OUT
                                    sort the nodes under NODE (default: the root's program
                                    items) by the byte length of their names (the default) or
                                    by name, and save
  move FILE PATHS TARGET [--after] -o OUT
                                    drop the nodes PATHS before their sibling TARGET (after it
                                    with --after), or onto their parent TARGET (then they go
                                    first), and save; PATHS and TARGET are NODE paths, so move
                                    FILE 3 0 puts the third top-level item first. PATHS may
                                    name several nodes of one list, joined by commas, and
                                    ranges: 3.2,3.5,3.7-3.9 moves those five as one block, in
                                    their present order
  move-sub FILE ITEM FROM TO [--after] -o OUT
                                    under top-level node ITEM, drop sub FROM before sub TO
                                    (after it with --after), positions counted from 1 as the
                                    tree shows them; TO 0 is ITEM's own node (before its first
                                    sub); only the order in ITEM's list of its subs changes
  sort-subs FILE ITEM -o OUT        sort the subs of top-level node ITEM by the byte length of
                                    their names and save
  check FILE                        save in memory and compare with the file, section by
                                    section; answers as cmp: exit status 0 when byte-identical,
                                    1 when a save would differ (always for a protected file: a
                                    save writes it without its password), 6 when it is
                                    identical but the file is damaged; names each damaged
                                    section and what is wrong with it
  order FILE [-o ORDER]             write the order of every list as an order file: to ORDER,
                                    or to standard output (a file it cannot show as an order
                                    gets a one-line note there, status 0, for git diff)
  apply FILE ORDER -o OUT           put each list that the order file ORDER names into its
                                    order, and save; items it names that the project lacks
                                    are listed on standard error and skipped
  apply --check FILE ORDER          write nothing: exit status 0 when the project stands in
                                    the order of ORDER; 1, listing each by its line, when an
                                    item stands elsewhere, ORDER names an item the project
                                    lacks or gives a wrong id, or ORDER asks for nothing (for
                                    a pre-commit hook or CI)

options:
  -o OUT                            the file to write; replaced only once complete
  --password TEXT                   password of a protected file; without it the password is
                                    asked for on the terminal
  --by length|name                  the order of sort: by the byte length of the names, or by
                                    name (GBK bytes, A-Z as a-z; pinyin order for the common
                                    characters)
  --backup                          keep an existing OUT first, as NAME.bak.e for NAME.e
  --after                           move, move-sub: put PATHS (FROM) after TARGET (TO)
                                    instead of before it
  --paths                           show: start each node's line with its path and a tab
  --check                           apply: compare with the order file, write nothing
  -h, --help                        show this text
  --version                         show the version

order files:
  UTF-8 text, lines ended by CR LF, LF or CR. A heading names a list: [程序集] the program
  items, [子程序 NAME] the subs of the program item NAME, [全局变量], [自定义数据类型],
  [Dll命令], [窗口], [常量], [图片] or [声音]. Under it one item per line, by its name as show
  prints it, in the order wanted; or one line @按名称排序 or @按名称长度排序, which sorts the
  list. A name holds no space: a space in a name is written \x20. Lines starting with ; are
  comments, and a comment is a line of its own; spaces at either end of a line do not count.
  An item whose name repeats in its list or is empty carries its id after a tab
  (#0x04000012); so does a heading whose item's name repeats. Headings take the ASCII
  brackets [ ]. An item the order file does not name stays right after the item it follows,
  and a list the order file does not name stays as it is. For example:
    ; the program items, the subs of one of them, the DLL commands sorted by name
    [程序集]
    类_文件读写
    窗口程序集_启动窗口
    [子程序 类_文件读写]
    写出文件
    读入文件
    [Dll命令]
    @按名称排序
  Program items that stood 窗口程序集_启动窗口, 程序集_工具, 类_文件读写, 程序集_网络通信模块
  come out 类_文件读写, 程序集_网络通信模块, 窗口程序集_启动窗口, 程序集_工具: each item not
  named goes along with the item it followed.

exit status:
  0  success
  1  the move or sort is refused (the window's Tip text says why), or check found differences;
     apply: a list cannot take the order file's order, or the order file asks for nothing;
     apply --check: the project is not in that order
  2  wrong arguments, a position that does not exist, or an order file that cannot be used
     (its line is named)
  3  the file cannot be read or is not a source file (also a protected file of an unknown
     version), or the order file cannot be read
  4  a protected file whose password is missing or wrong, or a protected module file
  5  the output cannot be written; nothing was replaced
  6  the file is damaged; see the lines above (one on standard error per damaged section). The
     command did what it was asked; 2 to 5, then 1, come before it. order to standard output
     ends with 0 whenever it printed an order (git's text conversion stops on any other)
Nothing is written unless the status is 0 or 6.

examples:
  ramulet-cli show project.e --paths              every node with its path
  ramulet-cli move project.e 3 5 -o new.e         node 3 before node 5
  ramulet-cli move project.e 8.1 8.2 --after -o new.e
                                                  in node 8 (a group), its first item after
                                                  its second
  ramulet-cli move project.e 8.2,8.4-8.6 8.1 -o new.e
                                                  in node 8, its items 2, 4, 5 and 6 as one
                                                  block before its first
  ramulet-cli sort project.e 8 --by name -o new.e
                                                  the items of node 8 sorted by name
  ramulet-cli order project.e -o project.order.txt
                                                  the order of every list, to keep in git
  ramulet-cli apply --check project.e project.order.txt
                                                  does the project stand in that order?
  git diff showing the order of .e files (with *.e diff=ramulet and *.ec diff=ramulet in
  .gitattributes):
    git config diff.ramulet.textconv "ramulet-cli order"
  a folder in a POSIX sh, each failure named with its status:
    mkdir sorted
    for f in *.e; do ramulet-cli sort "$f" -o "sorted/$f" || echo "$f: $?"; done
  a folder in cmd.exe, naming every file that a save would change or that does not read
  (in a .bat file write %%f for %f):
    for %f in (*.e) do @ramulet-cli check "%f" >nul || echo %f
)"};
// The heading of the options in the usage, as it stands there.
inline constexpr TwoLanguageText kUsageOptions{"\n选项：\n", "\noptions:\n"};

// Usage errors: one line saying what is wrong (after "ramulet-cli: "), then kSeeHelp.
inline constexpr TwoLanguageText kSeeHelp{"ramulet-cli -h 列出所有命令和选项。",
                                          "ramulet-cli -h lists every command and option."};
// Has no placeholder, so it is printed as it stands when the command line holds no command word at
// all.
inline constexpr TwoLanguageText kNoCommand{"没有给出命令", "no command given"};
// {1} is the word given. The Chinese form quotes it with full-width “” and the English form with
// ASCII quotes, so each language keeps its own punctuation around the same filled-in value.
inline constexpr TwoLanguageText kUnknownCommand{"不认识的命令“{1}”", "unknown command \"{1}\""};
// The variant of kUnknownCommand that also names a close command. {2} stands unquoted after the
// question, as a command name that can be typed as it is.
inline constexpr TwoLanguageText kUnknownCommandNear{"不认识的命令“{1}”；是不是 {2}？",
                                                     "unknown command \"{1}\"; did you mean {2}?"};
// {1} is the option that ended the arguments without its value; a trailing "-o" with nothing after
// it reads "-o needs a value".
inline constexpr TwoLanguageText kNeedsValue{"{1} 后面缺少它的值", "{1} needs a value"};
// {1} is the command. Per the usage, save, sort, move, move-sub, sort-subs and apply all write a
// file, so a line such as "sort writes a file: -o OUT is missing" covers each of them.
inline constexpr TwoLanguageText kMissingOutput{"{1} 要写出文件，缺少 -o OUT",
                                                "{1} writes a file: -o OUT is missing"};
// {1} is the rejected value. The words length and name stay in English in the Chinese form too,
// because they are what the user types after --by.
inline constexpr TwoLanguageText kUnknownBy{"--by 只能是 length 或 name，不是“{1}”",
                                            "--by takes length or name, not \"{1}\""};
// {1} is the command and {2} its argument pattern as the usage writes it, so "missing argument:
// move takes FILE PATHS TARGET" names what is needed.
inline constexpr TwoLanguageText kMissingArgument{"缺少参数：{1} 的参数是 {2}",
                                                  "missing argument: {1} takes {2}"};
// Filled exactly like kMissingArgument, with the command in {1} and its pattern in {2}; only the
// first words differ.
inline constexpr TwoLanguageText kTooManyArguments{"参数太多：{1} 的参数是 {2}",
                                                   "too many arguments: {1} takes {2}"};
// The placeholders stand in a different order in each language: {1} is always the option and {2}
// the command. So "--paths" and "sort" read "sort 没有选项 --paths" in Chinese and "--paths is not an
// option of sort" in English.
inline constexpr TwoLanguageText kOptionNotHere{"{2} 没有选项 {1}", "{1} is not an option of {2}"};
// Explains move's paths. Only PATHS take commas and ranges; TARGET is a single path, as in the
// usage example 3.2,3.5,3.7-3.9, which moves five nodes.
inline constexpr TwoLanguageText kNodePaths{
    "PATHS 和 TARGET 是节点路径：从 1 数起的位置，用点连接（0 是根节点）；PATHS 可以用逗号"
    "列出同一列表的几个节点，也可以写范围，如 3.7-3.9",
    "PATHS and TARGET are node paths: positions counted from 1, joined by dots (0 is the root "
    "node); PATHS may list several of one list, joined by commas, and ranges such as 3.7-3.9"};
// The single-path form for sort's NODE: no commas and no ranges, and 0 still names the root.
inline constexpr TwoLanguageText kNodePath{
    "NODE 是节点路径：从 1 数起的位置，用点连接（0 是根节点）",
    "NODE is a node path: positions counted from 1, joined by dots (0 is the root node)"};
// move-sub and sort-subs take plain whole numbers, not dotted paths. TO may be 0 for ITEM's own
// node, while ITEM and FROM start at 1.
inline constexpr TwoLanguageText kSubPositions{
    "ITEM、FROM 和 TO 是位置：从 1 数起的整数（TO 为 0 是 ITEM 自己的节点）",
    "ITEM, FROM and TO are positions: whole numbers, counted from 1 (TO 0 is ITEM's own node)"};

// Positions that do not exist. {2} is one of the roles below.
inline constexpr TwoLanguageText kRoleMove{"要移动的", "to move"};
// The roles fill {2}. The Chinese form puts the role before 节点 as a qualifier ("要移动的节点"), while
// the English form puts it after the number ("node 3 to move").
inline constexpr TwoLanguageText kRoleDropOnto{"要放到其上的", "to drop onto"};
// The role for sort's NODE, filled into the same {2} slot as kRoleMove and kRoleDropOnto.
inline constexpr TwoLanguageText kRoleSort{"要排序的", "to sort"};
// {1} is the position asked for, {2} a role and {3} the number of top-level nodes. With 7 of them
// and 9 asked for to move, it reads "there is no top-level node 9 to move: positions run from 1 to
// 7".
inline constexpr TwoLanguageText kNoTopLevelNode{"没有{2}顶层节点 {1}：位置从 1 到 {3}",
                                                 "there is no top-level node {1} {2}: positions "
                                                 "run from 1 to {3}"};
// Starts with a comma (full-width in Chinese) and has no placeholder of its own, so it reads only
// as a continuation after a range such as the one that closes kNoTopLevelNode.
inline constexpr TwoLanguageText kAndZeroIsRoot{"，0 是根节点", ", and 0 is the root node"};
// The form for a parent with no children. A range "from 1 to 0" would not read, so this one names
// the parent in {3} and gives no range.
inline constexpr TwoLanguageText kNoNodeUnderEmpty{
    "没有{2}节点 {1}：节点 {3} 下面没有节点",
    "there is no node {1} {2}: node {3} has no nodes under it"};
// {1} names the missing node, {2} its role, {3} its parent and {4} how many nodes stand under that
// parent.
inline constexpr TwoLanguageText kNoNodeUnder{
    "没有{2}节点 {1}：节点 {3} 下的位置从 1 到 {4}",
    "there is no node {1} {2}: positions under node {3} run from 1 to {4}"};
// Has no role slot: {1} is the ITEM position and {2} the number of top-level nodes, for the
// commands that take ITEM.
inline constexpr TwoLanguageText kNoItem{"没有顶层节点 {1}：位置从 1 到 {2}",
                                         "there is no top-level node {1}: positions run from 1 to "
                                         "{2}"};
// {1} is the sub position, {2} the top-level node and {3} the role. The Chinese form again places
// the role before 节点, so the same values land in a different word order.
inline constexpr TwoLanguageText kNoSubEmpty{
    "顶层节点 {2} 下没有{3}节点 {1}：它下面没有节点",
    "there is no node {1} under top-level node {2} {3}: it has no nodes under it"};
// Like kNoSubEmpty, with {4} as the number of subs under the top-level node.
inline constexpr TwoLanguageText kNoSub{
    "顶层节点 {2} 下没有{3}节点 {1}：位置从 1 到 {4}",
    "there is no node {1} under top-level node {2} {3}: positions run from 1 to {4}"};
// A tail like kAndZeroIsRoot, for TO. Its {1} is numbered within this text alone, so it is filled
// separately with the top-level node's position.
inline constexpr TwoLanguageText kAndZeroIsItem{"，0 是顶层节点 {1} 自己",
                                                ", and 0 is top-level node {1} itself"};

// Success lines and what a command did.
inline constexpr TwoLanguageText kNotOneList{
    "要移动的节点必须属于同一个列表、在同一个节点下：{1} 不在节点 {2} 下",
    "the nodes to move are of one list, under one node: {1} is not under node {2}"};
// The plural form, used when several paths were given. kNoMove below is the same message for a
// single item.
inline constexpr TwoLanguageText kNoBlockMove{"没有移动：这些项目已经在那里",
                                              "no move: the items already stand there"};
// {1} is the path written and {2} its size in bytes. Chinese wraps them in full-width parentheses,
// English in ASCII ones.
inline constexpr TwoLanguageText kSaved{"已保存 {1}（{2} 字节）", "saved {1} ({2} bytes)"};
// {1} is the backup's path. The usage gives that as NAME.bak.e for an OUT named NAME.e.
inline constexpr TwoLanguageText kBackup{"已备份 {1}", "backup {1}"};
// The singular twin of kNoBlockMove.
inline constexpr TwoLanguageText kNoMove{"没有移动：这个项目已经在那里",
                                         "no move: the item already stands there"};
// Reported by sort and sort-subs when the sort leaves every item where it was.
inline constexpr TwoLanguageText kNoSortChange{"没有变化：这些项目已经是这个顺序",
                                               "no change: the items already stand in that order"};

// A file that cannot be read or written: the path it concerns comes first.
inline constexpr TwoLanguageText kFileError{"{1}：{2}", "{1}: {2}"};
// {1} is the path and {2} the reason. The usage says nothing is replaced in this case, with exit
// status 5.
inline constexpr TwoLanguageText kCannotWrite{"{1}：无法写入：{2}", "{1}: cannot write: {2}"};
// {1} is the OUT file, {2} the backup path it could not be copied to and {3} the reason.
inline constexpr TwoLanguageText kCannotBackUp{"{1}：无法备份到 {2}：{3}",
                                               "{1}: cannot back up to {2}: {3}"};
// {1} is the order file's path. The usage maps this to exit status 3, the same status as a project
// file that cannot be read.
inline constexpr TwoLanguageText kCannotReadOrderFile{"{1}：无法读取顺序文件",
                                                      "{1}: cannot read the order file"};

// check: each section, then the verdict.
inline constexpr TwoLanguageText kSection{"第 {1} 节（键 {2}）：", "section {1} (key {2}): "};
// check's verdict when every section matches, exit status 0. kNotIdentical is the one for status
// 1.
inline constexpr TwoLanguageText kIdentical{"逐字节相同", "byte-identical"};
// The verdict that goes with exit status 1.
inline constexpr TwoLanguageText kNotIdentical{"不是逐字节相同", "not byte-identical"};
// Ends without a space or detail; kPayloadAnew and the remarks below each start with a space in
// English, so they can follow it on one line.
inline constexpr TwoLanguageText kDiffers{"不同：", "differs:"};
// The leading space lets it follow kDiffers directly.
inline constexpr TwoLanguageText kPayloadAnew{" 数据重新写出", " payload written anew"};
// The Chinese form opens with a full-width parenthesis and no space, the English one with a space,
// since Chinese text sets no space before such a remark. kRecomputed follows the same rule.
inline constexpr TwoLanguageText kSetApartMoved{"（隐藏的项目移到了各自表的末尾：{1}）",
                                                " (items set apart moved to the end of their "
                                                "tables: {1})"};
// Has no placeholder, so it only says that the section's derived numbers were written anew.
inline constexpr TwoLanguageText kRecomputed{"（长度、数目和偏移重新计算）",
                                             " (lengths, counts and offsets recomputed)"};
// {1} holds field names such as kFieldIndex, joined by kListSeparator.
inline constexpr TwoLanguageText kHeadRecomputed{" 节头字段重新计算：{1}",
                                                 " head fields recomputed: {1}"};
// Chinese lists use the enumeration comma 、 with no space, English uses ", ".
inline constexpr TwoLanguageText kListSeparator{"、", ", "};
// The four field names below name section head fields, for kHeadRecomputed's {1}.
inline constexpr TwoLanguageText kFieldIndex{"序号", "index"};
inline constexpr TwoLanguageText kFieldFlag{"标志或长度", "flag or length"};
inline constexpr TwoLanguageText kFieldDataChecksum{"数据校验和", "data checksum"};
inline constexpr TwoLanguageText kFieldHeadChecksum{"节头校验和", "head checksum"};
// The count texts carry their number in {1}; the English forms are written in the plural only.
inline constexpr TwoLanguageText kCountItems{"{1} 个程序集", "{1} program items"};
inline constexpr TwoLanguageText kCountSubs{"{1} 个子程序", "{1} subs"};
inline constexpr TwoLanguageText kCountGlobals{"{1} 个全局变量", "{1} global variables"};
inline constexpr TwoLanguageText kCountDataTypes{"{1} 个自定义数据类型", "{1} data types"};
inline constexpr TwoLanguageText kCountDllCommands{"{1} 个 Dll 命令", "{1} DLL commands"};

// order to standard output, for a file it cannot show (git diff stops on a failed text
// conversion): one line in place of the order.
inline constexpr TwoLanguageText kNotShownAsOrder{"; ramulet-cli：{1} 不能显示为顺序：{2}",
                                                  "; ramulet-cli: {1} cannot be shown as an "
                                                  "order: {2}"};

// apply and apply --check. A line of the order file: the file, its line number, what is wrong.
inline constexpr TwoLanguageText kOrderLine{"{1} 第 {2} 行：{3}", "{1} line {2}: {3}"};
// {2} is the order file's line as written, quoted with full-width marks in Chinese. The Chinese
// form ends with a full stop and the English form does not.
inline constexpr TwoLanguageText kLineText{"{1}这一行是“{2}”。", "{1}: \"{2}\""};
// Used by apply, which reports the line and goes on. kNotInProject below is the same finding
// without "skipped", for apply --check.
inline constexpr TwoLanguageText kNotInProjectSkipped{"{1} {2}：项目里没有，已跳过",
                                                      "{1} {2}: not in the project, skipped"};
// A name that appears a second time in one list. The first mention counts and this one is passed
// over.
inline constexpr TwoLanguageText kNamedBeforeSkipped{"{1} {2}：前面已经写过，已跳过",
                                                     "{1} {2}: named before, skipped"};
// {3} lists the ids of the items that do carry this name, so the line shows which id to write
// after the tab.
inline constexpr TwoLanguageText kWrongIdSkipped{
    "{1} {2}：这个名称的项目没有这个标识（它们的标识是 {3}），已跳过",
    "{1} {2}: no item of this name has that id (theirs: {3}), skipped"};
// The apply --check counterparts of the three skipped texts above: the same placeholders, without
// the skip.
inline constexpr TwoLanguageText kNotInProject{"{1} {2}：项目里没有",
                                               "{1} {2}: not in the project"};
// Same finding as kNamedBeforeSkipped, without the skip.
inline constexpr TwoLanguageText kNamedBefore{"{1} {2}：前面已经写过", "{1} {2}: named before"};
// Same finding as kWrongIdSkipped, with the ids after a semicolon instead of in parentheses.
inline constexpr TwoLanguageText kWrongId{"{1} {2}：这个名称的项目没有这个标识，它们的标识是 {3}",
                                          "{1} {2}: no item of this name has that id; theirs: {3}"};
inline constexpr TwoLanguageText kWriteAnew{
    "{1}：顺序文件写了项目里没有的项目，已经过时；按项目现在的顺序重新写出：ramulet-cli order "
    "{2} -o {1}",
    "{1}: the order file names what the project does not have, so it is out of date; to write "
    "it anew from the project: ramulet-cli order {2} -o {1}"};
// Per the usage this gives exit status 1 for apply and for apply --check, even though nothing in
// the file is wrong line by line.
inline constexpr TwoLanguageText kSaysNothing{
    "{1}：顺序文件什么也没有要求：没有一个标题下面写了项目或排序行",
    "{1}: the order file asks for nothing: no heading is followed by an item or a sort line"};
// Ends with a colon and no detail, so the reasons follow it on lines of their own.
inline constexpr TwoLanguageText kCannotTakeOrder{"{1} 不能排成这个顺序：",
                                                  "{1} cannot be put in that order:"};
// apply's message when every list it names already stands in the order asked for.
inline constexpr TwoLanguageText kNoChange{"没有变化：各列表已经是这个顺序",
                                           "no change: the lists already stand in that order"};
// {3} is where the item stands now and {4} where the order file puts it, both counted from 1.
inline constexpr TwoLanguageText kStandsElsewhere{"{1} {2}：现在在第 {3} 位，顺序文件要求第 {4} 位",
                                                  "{1} {2}: at {3}, the order file puts it at {4}"};
// apply --check's verdict for exit status 0.
inline constexpr TwoLanguageText kInOrder{"符合 {1} 的顺序", "in the order of {1}"};
// The singular form. The Chinese texts of it and kNotInOrderMany are the same, and only the
// English verb agrees with the count in {2}, so the caller picks one of the two by that count.
inline constexpr TwoLanguageText kNotInOrderOne{"不符合 {1} 的顺序：有 {2} 项不在应在的位置",
                                                "not in the order of {1}: {2} item stands "
                                                "elsewhere"};
// Plural twin of kNotInOrderOne, for a count in {2} other than one.
inline constexpr TwoLanguageText kNotInOrderMany{"不符合 {1} 的顺序：有 {2} 项不在应在的位置",
                                                 "not in the order of {1}: {2} items stand "
                                                 "elsewhere"};
// The verdict when lines of the order file name no item; {2} is how many lines do so.
inline constexpr TwoLanguageText kNotInOrderStale{"不符合 {1}：顺序文件有 {2} 行找不到项目",
                                                  "not in the order of {1}: {2} of its lines "
                                                  "name no item"};

// Why an order file cannot be used, by the kind of its fault; the window shows the Chinese
// form after "第 N 行：", the command line after "ORDER line N: ".
inline constexpr TwoLanguageText kOrderNotUtf8{
    "这一行不是 UTF-8 文本（请把顺序文件存为 UTF-8）。",
    "the line is not UTF-8 text (save the order file as UTF-8)"};
// Chinese forms here end with a full stop and read as sentences after "第 N 行：". The English ones
// are lower-case clauses after "ORDER line N: ".
inline constexpr TwoLanguageText kOrderNoHeading{
    "这一行前面还没有标题（例如 [程序集]）。",
    "an item before the first heading (such as [程序集])"};
// {1} is the list of accepted headings. The usage names them as [程序集], [子程序 NAME], [全局变量] and the
// others.
inline constexpr TwoLanguageText kOrderUnknownHeading{"不认识的标题（标题有 {1}）。",
                                                      "unknown heading (the headings are {1})"};
// The two forms do not say quite the same thing: the Chinese one says the id is written wrong, the
// English one says that no id follows the tab, and only the English one gives the example
// #0x04000012.
inline constexpr TwoLanguageText kOrderBadId{
    "标识写得不对（应为制表符后的 #0x 和十六进制数，写在项目或写出程序集的标题之后）。",
    "no id after the tab (an id is # and a hexadecimal number such as #0x04000012, after an "
    "item or after a heading that names an item)"};
// Only these two sort lines exist. They stay in Chinese in both languages because they are what
// the file must contain.
inline constexpr TwoLanguageText kOrderUnknownSort{
    "不认识的排序（只能是 @按名称排序 或 @按名称长度排序）。",
    "unknown sort (the sorts are @按名称排序 and @按名称长度排序)"};
// A list takes either exactly one sort line or item lines. Two sorts, or a sort mixed with items,
// land here.
inline constexpr TwoLanguageText kOrderSortNotAlone{
    "同一个列表不能既写排序又写项目，也不能写两种排序。",
    "a list is given either as one sort or as items"};
// A [子程序 NAME] heading whose NAME matches no program item of the project.
inline constexpr TwoLanguageText kOrderNoSuchOwner{"项目里没有标题所说的程序集。",
                                                   "the heading names no item of the project"};
// {1} is the line number of the first heading for the same list.
inline constexpr TwoLanguageText kOrderListAgain{"这个列表前面已经写过，在第 {1} 行。",
                                                 "the list was named before, at line {1}"};
// The doubled backslash in the source prints as \x20, the escape an order file uses for a space in
// a name. The text covers full-width spaces too.
inline constexpr TwoLanguageText kOrderNotAName{
    "名称里不能有空格（包括全角空格）；注释必须单独成行，以 ; 开头；名称里的空格写作 \\x20。",
    "a name holds no space (a full-width one neither); a comment is a line of its own that "
    "starts with ;, and a space in a name is written \\x20"};
// Names the full-width bracket forms that are refused, so a user who typed 【程序集】 sees which
// characters are meant.
inline constexpr TwoLanguageText kOrderFullWidthBrackets{
    "标题要用半角方括号 [ ]，不能用全角的【】或［］。",
    "a heading takes the ASCII brackets [ ], not the full-width 【】 or ［］"};

// A damaged or protected file. One line on standard error per damaged section: its position,
// its name and what is wrong; check adds the section's name and its kind to its line.
inline constexpr TwoLanguageText kDamagedSection{"第 {1} 节（{2}）已损坏：{3}",
                                                 "section {1} ({2}) is damaged: {3}"};
// A long reason for kDamagedSection's {3} on standard error. kCheckCutOff is the short word used
// in check's own line.
inline constexpr TwoLanguageText kCutOff{
    "被截断（文件在它里面结束）；它的列表不能移动，保存时按原样写出",
    "cut off (the file ends inside it); its lists do not move, and a save writes it as read"};
// The long reason for a section whose bytes its reading does not fully account for. As with
// kCutOff, its lists stay fixed and a save writes it as read.
inline constexpr TwoLanguageText kNotUnderstood{
    "无法理解（读出的内容与它的字节对不上）；它的列表不能移动，保存时按原样写出",
    "not understood (its reading does not account for its bytes); its lists do not move, and a "
    "save writes it as read"};
// Unlike the two above, this damage does not stop the section's lists from moving. Only the
// checksums are written anew.
inline constexpr TwoLanguageText kChecksumWrong{
    "校验和错误；照常读取，保存时写出正确的校验和",
    "checksum wrong; it is read as usual, and a save writes right checksums"};
// Ends with a semicolon and a space, so several damaged sections can follow one another on check's
// line. {2} is one of the three short forms below.
inline constexpr TwoLanguageText kCheckDamaged{"{1} 已损坏：{2}；", "{1} damaged: {2}; "};
// The short forms pair one to one with kCutOff, kNotUnderstood and kChecksumWrong.
inline constexpr TwoLanguageText kCheckCutOff{"被截断", "cut off"};
inline constexpr TwoLanguageText kCheckNotUnderstood{"无法理解", "not understood"};
inline constexpr TwoLanguageText kCheckChecksumWrong{"校验和错误", "checksum wrong"};
// The reason check always answers 1 for a protected file, as the usage says: the file written
// would lack its password.
inline constexpr TwoLanguageText kProtectedCheck{"受保护：保存写出的文件没有密码",
                                                 "protected: a save writes the file without its "
                                                 "password"};
// A warning for a save whose output is the protected input itself.
inline constexpr TwoLanguageText kLosesProtection{
    "文件受保护；保存到它自己的路径后，它就没有密码了",
    "the file is protected; saved onto its own path, it loses its password"};

// Every text above needs an entry here. A text left out of kAll escapes the test that checks each
// text in both forms, and nothing in the compiler reports the gap.
inline constexpr const TwoLanguageText* kAll[] = {
    &kUsage,
    &kUsageOptions,
    &kSeeHelp,
    &kNoCommand,
    &kUnknownCommand,
    &kUnknownCommandNear,
    &kNeedsValue,
    &kMissingOutput,
    &kUnknownBy,
    &kMissingArgument,
    &kTooManyArguments,
    &kOptionNotHere,
    &kNodePaths,
    &kNodePath,
    &kSubPositions,
    &kRoleMove,
    &kRoleDropOnto,
    &kRoleSort,
    &kNoTopLevelNode,
    &kAndZeroIsRoot,
    &kNoNodeUnderEmpty,
    &kNoNodeUnder,
    &kNoItem,
    &kNoSubEmpty,
    &kNoSub,
    &kAndZeroIsItem,
    &kNotOneList,
    &kNoBlockMove,
    &kSaved,
    &kBackup,
    &kNoMove,
    &kNoSortChange,
    &kFileError,
    &kCannotWrite,
    &kCannotBackUp,
    &kCannotReadOrderFile,
    &kSection,
    &kIdentical,
    &kNotIdentical,
    &kDiffers,
    &kPayloadAnew,
    &kSetApartMoved,
    &kRecomputed,
    &kHeadRecomputed,
    &kListSeparator,
    &kFieldIndex,
    &kFieldFlag,
    &kFieldDataChecksum,
    &kFieldHeadChecksum,
    &kCountItems,
    &kCountSubs,
    &kCountGlobals,
    &kCountDataTypes,
    &kCountDllCommands,
    &kNotShownAsOrder,
    &kOrderLine,
    &kLineText,
    &kNotInProjectSkipped,
    &kNamedBeforeSkipped,
    &kWrongIdSkipped,
    &kNotInProject,
    &kNamedBefore,
    &kWrongId,
    &kWriteAnew,
    &kSaysNothing,
    &kCannotTakeOrder,
    &kNoChange,
    &kStandsElsewhere,
    &kInOrder,
    &kNotInOrderOne,
    &kNotInOrderMany,
    &kNotInOrderStale,
    &kOrderNotUtf8,
    &kOrderNoHeading,
    &kOrderUnknownHeading,
    &kOrderBadId,
    &kOrderUnknownSort,
    &kOrderSortNotAlone,
    &kOrderNoSuchOwner,
    &kOrderListAgain,
    &kOrderNotAName,
    &kOrderFullWidthBrackets,
    &kDamagedSection,
    &kCutOff,
    &kNotUnderstood,
    &kChecksumWrong,
    &kCheckDamaged,
    &kCheckCutOff,
    &kCheckNotUnderstood,
    &kCheckChecksumWrong,
    &kProtectedCheck,
    &kLosesProtection,
};

}  // namespace ramulet::clitext
