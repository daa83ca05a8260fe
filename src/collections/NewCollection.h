#pragma once
// Creating a collection from the name the user typed.
#include <cstddef>
#include <string>

namespace collections {

// The most characters a new collection's name may have.
inline constexpr std::size_t kMaxCollectionNameChars = 256;

enum class NewCollectionResult {
    Created,  // the folder was made
    NoName,   // an empty name: nothing to make
    Refused,  // nothing was made; the user is to be told
};

// Makes the folder collectionDir/name. A name with "/" makes a folder inside an existing
// collection ("Favourites/Trips"), never anywhere else: a name that already exists, is longer
// than kMaxCollectionNameChars, has a part that is empty or only spaces (a blank menu entry),
// "." or "..", names a missing folder before its last "/", or leads out of collectionDir
// (through a link) is refused.
NewCollectionResult CreateCollection(const std::string& collectionDir, const std::string& name);

}  // namespace collections
