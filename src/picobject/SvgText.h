#pragma once
// What an SVG file looks like before librsvg reads it (internal to the image library): an XML
// document whose root is <svg>, plain or gzip-compressed (.svgz).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace picobject {

// Whether text, the start of a file, is XML whose root element is <svg> (or prefix:svg): after a
// UTF-8 byte order mark, white space, the XML declaration, comments, processing instructions and
// a DOCTYPE (its internal subset included). False when the root lies past the end of text.
bool IsSvgText(std::span<const std::uint8_t> text);

bool IsGzip(std::span<const std::uint8_t> bytes);

enum class Unpacked { Whole, Cut, OverLimit, Broken };

// Inflates gzip data into out, at most limit bytes. Cut: the data ends before the stream does;
// OverLimit: the stream holds more than limit bytes (out holds the first limit).
Unpacked Gunzip(std::span<const std::uint8_t> packed, std::size_t limit, std::vector<std::uint8_t>& out);

}  // namespace picobject
