#include "document/FolderPictures.h"

#include "document/FolderNeighbours.h"
#include "picobject/ImageFile.h"
#include "platform/FolderListing.h"

namespace document {

std::vector<std::string> FolderPictures(const std::string& folder) {
    std::vector<std::string> pictures;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        if (entry.isFolder || !entry.isRegularFile) continue;
        std::string path = folder + "/" + entry.name;
        // A picture's own extension is taken at its word: opening every file of a folder of
        // thousands would keep the grid waiting. One that lies shows as a file that cannot be
        // read; a file of another name is looked into.
        if (picobject::FormatForPath(path) != picobject::Format::None || LooksLikePicture(path))
            pictures.push_back(std::move(path));
    }
    return pictures;
}

}  // namespace document
