#include "strings/Language.h"

#include <cctype>
#include <string>

namespace strings {

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered;
    for (const char c : text) {
        lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lowered;
}

} // namespace

std::string_view CodeOf(Language language) {
    switch (language) {
    case Language::Spanish:
        return "es";
    case Language::French:
        return "fr";
    case Language::German:
        return "de";
    case Language::BrazilianPortuguese:
        return "pt-BR";
    case Language::English:
        break;
    }
    return "en";
}

Language FromDeviceCode(std::string_view code) {
    // "de_DE.UTF-8@euro" and "de-DE" both start with the language's two letters.
    const std::string lowered = Lowered(code.substr(0, code.find_first_of(".@")));
    const std::string_view base = std::string_view(lowered).substr(0, lowered.find_first_of("-_"));
    if (base == "es") {
        return Language::Spanish;
    }
    if (base == "fr") {
        return Language::French;
    }
    if (base == "de") {
        return Language::German;
    }
    // Portuguese of any region reads the Brazilian table: it is the one we have.
    if (base == "pt") {
        return Language::BrazilianPortuguese;
    }
    return Language::English;
}

Language FromSavedNumber(int number) {
    for (const Language language : kLanguages) {
        if (static_cast<int>(language) == number) {
            return language;
        }
    }
    return Language::English;
}

char DecimalSeparatorOf(Language language) {
    return language == Language::English ? '.' : ',';
}

} // namespace strings
