/*
 * Works out from an Accept-Encoding value whether brotli and gzip are each acceptable, and names a
 * coding for use in a header. Each list element is split into a lower-cased name and a weight, and
 * any weight above zero counts as accepted. The size of the weight is not kept, so the result
 * carries no order of preference.
 */
#include "ContentCoding.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace server {
namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters because isspace is undefined for negative values, which bytes above 127
    // have where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The weight of one list element's parameters (";q=0.5"); 1 when none is given, 0 when it is unreadable.
double Weight(std::string_view parameters) {
    // Parameters other than q are skipped, and the first q found decides: "a=1;q=0.5" gives 0.5.
    while (!parameters.empty()) {
        const size_t semicolon = parameters.find(';');
        const std::string_view parameter = Trimmed(parameters.substr(0, semicolon));
        parameters =
            semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            const std::string_view number = parameter.substr(2);
            double weight = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), weight);
            // The number must fill the whole parameter: "q=0.5x" gives 0, which refuses the
            // coding.
            return error == std::errc() && end == number.data() + number.size() ? weight : 0;
        }
    }
    return 1;
}

} // namespace

CodingChoice AcceptedCodings(std::string_view acceptEncoding) {
    // Unset means the header did not mention the name, which must stay distinct from false, an
    // explicit refusal. If a name is repeated, the last element wins.
    std::optional<bool> brotli;
    std::optional<bool> gzip;
    std::optional<bool> any;
    while (!acceptEncoding.empty()) {
        const size_t comma = acceptEncoding.find(',');
        const std::string_view element = acceptEncoding.substr(0, comma);
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view{} : acceptEncoding.substr(comma + 1);
        const size_t semicolon = element.find(';');
        const std::string name = Lowered(Trimmed(element.substr(0, semicolon)));
        const bool accepted = Weight(semicolon == std::string_view::npos ? std::string_view{}
                                                                         : element.substr(semicolon + 1)) > 0;
        if (name == "br") {
            brotli = accepted;
        } else if (name == "gzip" || name == "x-gzip") {
            gzip = accepted;
        } else if (name == "*") {
            any = accepted;
        }
    }
    // The wildcard only fills in for names not listed, wherever it stands: "gzip;q=0, *" refuses
    // gzip and accepts brotli. With neither a name nor a wildcard the answer is false.
    return CodingChoice{brotli.value_or(any.value_or(false)), gzip.value_or(any.value_or(false))};
}

// The views point at string literals, so they stay valid after the call.
std::string_view CodingName(ContentCoding coding) {
    switch (coding) {
    case ContentCoding::Brotli:
        return "br";
    case ContentCoding::Gzip:
        return "gzip";
    case ContentCoding::Identity:
        break;
    }
    return "";
}

} // namespace server
