/*
 * Renders a two-language text in the chosen language and picks that language from the user's
 * settings. fillText fills single-digit placeholders, and languageOfSettings lets an explicit "zh"
 * or "en" win over the locale settings.
 */
#include "tree/language.h"

#include <vector>

namespace ramulet {

std::string fillText(const TwoLanguageText& text, Language language,
                     std::initializer_list<std::string_view> values) {
    const std::string_view form = text.in(language);
    const std::vector<std::string_view> filled(values);
    std::string out;
    out.reserve(form.size());
    for (size_t i = 0; i < form.size(); ++i) {
        // A placeholder is exactly three characters: '{', a digit from 1 to 9, then '}'. "{0}" and
        // "{10}" are copied unchanged. Example: with values {"a"}, "x{1}{2}" becomes "xa{2}".
        if (form[i] == '{' && i + 2 < form.size() && form[i + 2] == '}' && form[i + 1] >= '1' &&
            form[i + 1] <= '9') {
            const auto index = static_cast<size_t>(form[i + 1] - '1');
            if (index < filled.size()) {
                out += filled[index];
                // Steps over the digit onto the closing brace; the loop's ++i then moves past it.
                i += 2;
                continue;
            }
        }
        out.push_back(form[i]);
    }
    return out;
}

Language languageOfSettings(std::optional<std::string_view> ramuletLang,
                            std::initializer_list<std::optional<std::string_view>> localeSettings) {
    // An unset ramuletLang compares unequal to both strings, so the locale settings decide.
    if (ramuletLang == "zh")
        return Language::kChinese;
    if (ramuletLang == "en")
        return Language::kEnglish;
    for (const std::optional<std::string_view>& setting : localeSettings) {
        // Only the first set, non-empty setting counts. Any value without a "zh" prefix, such as
        // "C", gives English.
        if (setting && !setting->empty())
            return setting->starts_with("zh") ? Language::kChinese : Language::kEnglish;
    }
    return Language::kEnglish;
}

}  // namespace ramulet
