#include "picobject/SvgText.h"

#include <algorithm>
#include <new>
#include <string_view>

#include <zlib.h>

namespace picobject {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The position just past the end of the markup that starts at `at` and ends with `close`;
// npos when text ends first.
std::size_t Past(std::string_view text, std::size_t at, std::string_view close) {
    const std::size_t end = text.find(close, at);
    return end == std::string_view::npos ? end : end + close.size();
}

// Past a DOCTYPE's closing '>', over quoted strings and the bracketed internal subset, whose
// declarations hold '>' of their own.
std::size_t PastDoctype(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = text.find(c, i + 1);
            if (i == std::string_view::npos) return i;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool IsSvgText(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (text.compare(i, 2, "<?") == 0) {
            i = Past(text, i + 2, "?>");
        } else if (text.compare(i, 4, "<!--") == 0) {
            i = Past(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<!DOCTYPE") == 0) {
            i = PastDoctype(text, i + 9);
        } else if (text[i] == '<') {
            const std::size_t start = i + 1;
            std::size_t end = start;
            while (end < text.size() && !IsSpace(text[end]) && text[end] != '>' && text[end] != '/') ++end;
            if (end == text.size()) return false;
            const std::string_view name = text.substr(start, end - start);
            return name == "svg" || (name.size() > 4 && name.ends_with(":svg"));
        } else {
            return false;
        }
    }
    return false;
}

bool IsGzip(std::span<const std::uint8_t> bytes) { return bytes.size() >= 3 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 8; }

Unpacked Gunzip(std::span<const std::uint8_t> packed, std::size_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
    z.next_in = const_cast<Bytef*>(packed.data());
    Unpacked result = Unpacked::Cut;
    std::size_t left = packed.size();
    constexpr std::size_t kStep = 1 << 16;
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            z.avail_in = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
            left -= z.avail_in;
        }
        const std::size_t had = out.size();
        // One byte past the limit tells a stream of exactly `limit` bytes from a longer one.
        const std::size_t room = std::min(kStep, limit + 1 - had);
        // Grown by doubling, but never past the limit: a bomb costs the limit, not twice it.
        if (out.capacity() < had + room) out.reserve(std::min(limit + 1, std::max(2 * out.capacity(), had + room)));
        out.resize(had + room);
        z.next_out = out.data() + had;
        z.avail_out = static_cast<uInt>(room);
        const int status = inflate(&z, Z_NO_FLUSH);
        out.resize(had + room - z.avail_out);
        if (status == Z_STREAM_END) {
            result = Unpacked::Whole;
            break;
        }
        if (out.size() > limit) {
            out.resize(limit);
            result = Unpacked::OverLimit;
            break;
        }
        if (status == Z_MEM_ERROR) {
            inflateEnd(&z);
            throw std::bad_alloc();
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0 && left == 0) break;  // the data ends early
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result = Unpacked::Broken;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

}  // namespace picobject
