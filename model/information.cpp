// The user information (01) and system information (02) sections, and their display texts.
//
// User information: ten LenTexts (name, description with remark, author, postal code,
// address, phone, fax, e-mail, homepage, legal notice), four int32 version numbers, a bool
// stored negated ("do not write version info"), a 20-byte plug-in name, a bool, 4 bytes.
// System information, 60 bytes: int16 x2 format version, int32 unknown, int32 language,
// int16 x2 project version, int32 file type, int32 unknown, int32 program type, 32 bytes.

#include <span>
#include <string_view>

#include "container/byte_reader.h"
#include "model/information_texts.h"
#include "model/sections.h"

namespace ramulet {

namespace {

using namespace infotext;

constexpr int kPluginNameSize = 20;

Text nameOf(std::span<const CodeName> names, int32_t code) {
    for (const CodeName& n : names) {
        if (n.code == code)
            return n.name;
    }
    return kUnknown;
}

// Builds the display text line by line, each line ended by "\r\n".
class Lines {
  public:
    void add(const Text& label, std::string_view value) {
        text_.append(label);
        text_.append(value);
        text_.append("\r\n");
    }
    void addNumber(const Text& label, int64_t value) { add(label, std::to_string(value)); }
    void addFlag(const Text& label, bool value) { add(label, value ? kTrue.gbk() : kFalse.gbk()); }
    Text take() { return std::move(text_); }

  private:
    Text text_;
};

Text dotted(std::initializer_list<int64_t> numbers) {
    Text out;
    for (const int64_t n : numbers) {
        if (!out.empty())
            out += '.';
        out += std::to_string(n);
    }
    return out;
}

}  // namespace

UserInfo readUserInfo(ByteView payload) {
    UserInfo info;
    ByteReader r;
    if (!r.load(payload))
        return info;
    info.programName = r.readLenText();
    const Text described = r.readLenText();
    info.author = r.readLenText();
    info.postalCode = r.readLenText();
    info.address = r.readLenText();
    info.phone = r.readLenText();
    info.fax = r.readLenText();
    info.email = r.readLenText();
    info.homepage = r.readLenText();
    info.legalNotice = r.readLenText();
    info.versionHigh[0] = r.readInt();
    info.versionHigh[1] = r.readInt();
    info.versionLow[0] = r.readInt();
    info.versionLow[1] = r.readInt();
    info.writeVersionInfo = !r.readBool();
    info.compilePluginName = textUpToZero(r.viewBytes(kPluginNameSize));
    info.allowPublicClassMethods = r.readBool();
    info.reserved = r.readBytes(4);

    const Text& markerText = kRemarkMarker;
    const size_t marker = described.rfind(markerText);
    if (marker == Text::npos) {
        info.description = described;
    } else {
        info.description = described.substr(0, marker);
        info.remark = described.substr(marker + markerText.size());
    }
    return info;
}

SystemInfo readSystemInfo(ByteView payload) {
    SystemInfo info;
    ByteReader r;
    if (!r.load(payload))
        return info;
    info.formatVersion[0] = r.readShort();
    info.formatVersion[1] = r.readShort();
    info.extraNumber1 = r.readInt();
    info.language = r.readInt();
    info.projectVersion[0] = r.readShort();
    info.projectVersion[1] = r.readShort();
    info.fileType = r.readInt();
    info.extraNumber2 = r.readInt();
    info.programType = r.readInt();
    info.reserved = r.readBytes(32);
    return info;
}

Text programTypeName(int32_t programType) {
    return nameOf(kProgramTypes, programType);
}

Text renderSystemInfo(const SystemInfo& info) {
    Lines lines;
    lines.add(kFormatVersion, dotted({info.formatVersion[0], info.formatVersion[1]}));
    lines.addNumber(kUnknownOne, info.extraNumber1);
    lines.add(kLanguage, nameOf(kLanguages, info.language));
    lines.add(kProjectVersion, dotted({info.projectVersion[0], info.projectVersion[1]}));
    lines.add(kFileType, nameOf(kFileTypes, info.fileType));
    lines.addNumber(kUnknownTwo, info.extraNumber2);
    lines.add(kProgramType, programTypeName(info.programType));
    return lines.take();
}

Text renderUserInfo(const UserInfo& info) {
    Lines lines;
    lines.add(kProgramName, info.programName);
    lines.add(kDescription, info.description);
    lines.add(kRemark, info.remark);
    lines.add(kAuthor, info.author);
    lines.add(kPostalCode, info.postalCode);
    lines.add(kAddress, info.address);
    lines.add(kPhone, info.phone);
    lines.add(kFax, info.fax);
    lines.add(kEmail, info.email);
    lines.add(kHomepage, info.homepage);
    lines.add(kLegalNotice, info.legalNotice);
    lines.add(kProgramVersion, dotted({info.versionHigh[0], info.versionHigh[1], info.versionLow[0],
                                       info.versionLow[1]}));
    lines.addFlag(kWriteVersionInfo, info.writeVersionInfo);
    lines.add(kPluginName, info.compilePluginName);
    lines.addFlag(kPublicClassMethods, info.allowPublicClassMethods);
    return lines.take();
}

}  // namespace ramulet
