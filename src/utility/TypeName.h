#pragma once

#include <string_view>

// The plain class name of a type, for diagnostics ("GameManager is NULL"). A type may name itself
// with `static constexpr std::string_view kTypeName`; otherwise the compiler's own spelling of the
// type is used, without its namespaces.
namespace utility_detail {

constexpr std::string_view StripQualifiers(std::string_view name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

// Cuts "T = Name" out of the function signature gcc and clang give to __PRETTY_FUNCTION__.
constexpr std::string_view NameFromSignature(std::string_view signature) {
    std::size_t begin = signature.find("T = ");
    if (begin == std::string_view::npos) {
        return "unknown type";
    }
    begin += 4;
    int depth = 0;
    std::size_t end = begin;
    for (; end < signature.size(); ++end) {
        char c = signature[end];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (c == ']') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ';' && depth == 0) {
            break;
        }
    }
    return StripQualifiers(signature.substr(begin, end - begin));
}

template <class T> constexpr std::string_view CompilerTypeName() {
    return NameFromSignature(__PRETTY_FUNCTION__);
}

} // namespace utility_detail

template <class T> constexpr std::string_view TypeNameOf() {
    if constexpr (requires { std::string_view(T::kTypeName); }) {
        return T::kTypeName;
    } else {
        return utility_detail::CompilerTypeName<T>();
    }
}
