#include "document/FolderPictures.h"

#include "document/FolderNeighbours.h"
#include "platform/FolderListing.h"

namespace document {

std::vector<std::string> FolderPictures(const std::string& folder) {
    std::vector<std::string> pictures;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        if (entry.isFolder || !entry.isRegularFile) continue;
        std::string path = folder + "/" + entry.name;
        if (LooksLikePicture(path)) pictures.push_back(std::move(path));
    }
    return pictures;
}

}  // namespace document
