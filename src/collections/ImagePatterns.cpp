#include "collections/ImagePatterns.h"

#include <algorithm>

namespace collections {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool ContainsPattern(std::string_view text, std::string_view pattern) {
    return std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                       [](char a, char b) { return Upper(a) == Upper(b); }) != text.end() ||
           pattern.empty();
}

bool ContainsImagePattern(std::string_view text) {
    return std::any_of(g_imagePatterns.begin() + kFirstImagePattern, g_imagePatterns.end(),
                       [&](std::string_view pattern) { return ContainsPattern(text, pattern); });
}

}  // namespace collections
