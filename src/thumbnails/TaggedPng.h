#pragma once
// The cache's own files: PNG pictures with text tags, read and written through libpng.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "picobject/Image.h"

namespace thumbnails {

using Tags = std::vector<std::pair<std::string, std::string>>;

struct TaggedPicture {
    picobject::Image image;  // 32 bits, B, G, R, A
    Tags tags;
};

// The value of key among tags, nullopt when it is not there.
std::optional<std::string> TagValue(const Tags& tags, const std::string& key);

// Reads a PNG of any colour type as 32 bits with its tEXt, zTXt and iTXt tags. Pictures larger
// than maxSide on either side are refused (a cache file is small; a big one is not ours to read).
// nullopt with error set when the file cannot be read.
std::optional<TaggedPicture> ReadTaggedPng(const std::string& path, int maxSide, std::string& error);

// Writes a 32-bit picture as an RGBA PNG with the tags (Latin-1 text), atomically and with mode
// 0600: the file at path is either the old one or the whole new one. False with error set.
bool WriteTaggedPng(const std::string& path, const picobject::Image& image, const Tags& tags, std::string& error);

}  // namespace thumbnails
