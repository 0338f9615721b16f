// The language of the texts the command line prints, and the texts themselves: each text of
// ramulet-cli has a Chinese and an English form, side by side in one table (cli_texts.h). The
// language is decided once, where the program starts, from the user's interface language, and
// handed to every command; nothing below that reads the environment.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ramulet {

enum class Language { kChinese, kEnglish };

// One text in both languages (UTF-8). "{1}" to "{9}" stand for what is filled in, in the same
// places of meaning in both forms.
struct TwoLanguageText {
    std::string_view chinese;
    std::string_view english;

    std::string_view in(Language language) const {
        return language == Language::kChinese ? chinese : english;
    }
};

// The text in `language` with {1}, {2}, ... replaced by `values` in their order; a placeholder
// without a value stays as it is.
std::string fillText(const TwoLanguageText& text, Language language,
                     std::initializer_list<std::string_view> values = {});

// The language of the user's settings: `ramuletLang` ("zh" or "en", from RAMULET_LANG) when it
// is one of those; otherwise Chinese when the first of the locale settings that is set and not
// empty (LC_ALL, LC_MESSAGES, LANG, in that order) begins with "zh"; English otherwise.
Language languageOfSettings(std::optional<std::string_view> ramuletLang,
                            std::initializer_list<std::optional<std::string_view>> localeSettings);

}  // namespace ramulet
