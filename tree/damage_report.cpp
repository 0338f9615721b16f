/*
 * Builds the damage text from fixed phrases: one heading line, then one line per damaged section
 * giving its name and the phrase for its kind of damage, then the backup note, each line ending in
 * "\r\n".
 */
#include "tree/damage_report.h"

namespace ramulet {

namespace {

// kChecksumWrong breaks out of the switch, so it and any value outside the two cases above get the
// checksum phrase.
const ProgramText& whatIsWrong(SectionDamage damage) {
    switch (damage) {
        case SectionDamage::kCutOff:
            return damagetext::kCutOff;
        case SectionDamage::kNotUnderstood:
            return damagetext::kNotUnderstood;
        case SectionDamage::kChecksumWrong:
            break;
    }
    return damagetext::kChecksumWrong;
}

}  // namespace

Text damageReport(const std::vector<DamagedSection>& damaged) {
    // No damaged sections gives empty text, with no heading and no note.
    if (damaged.empty())
        return {};
    Text text = damagetext::kHeading.gbk() + "\r\n";
    for (const DamagedSection& d : damaged) {
        text += damagetext::kSectionBefore.gbk() + d.name + damagetext::kSectionAfter.gbk() +
                whatIsWrong(d.damage).gbk() + "\r\n";
    }
    return text + damagetext::kBackupNote.gbk() + "\r\n";
}

}  // namespace ramulet
