#pragma once
// Which picture of the shown file's folder a step leads to: the folder's pictures in the order a
// file manager lists them, recognised by their first bytes as the open route recognises them.
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace document {

enum class FolderStep { Next, Previous, First, Last };

// The step that goes on in the direction of travel: after Next or First the next picture, after
// Previous or Last the previous one.
constexpr FolderStep Onward(FolderStep step) {
    return step == FolderStep::Next || step == FolderStep::First ? FolderStep::Next : FolderStep::Previous;
}

// Whether the file is a regular file (or a link to one) whose first bytes are those of a format
// read here. Reads only those bytes.
bool LooksLikePicture(const std::string& path);

// A step costs a look at the folder's change time, the files it passes and the one it takes:
// the listing is kept while the folder is unchanged and files are tried from the shown one
// outward, never the whole folder. Files found not to be pictures are remembered with the
// listing; the picture a step answers is always looked at again.
class FolderNeighbours {
public:
    // The path of the picture `step` leads to from shownPath, empty when there is none: Next and
    // Previous stop at the ends, and the shown file itself is never the answer (First and Last
    // on it are at the end too). shownPath need not exist any more: the steps go from where its
    // name stood.
    std::string Step(const std::string& shownPath, FolderStep step);

private:
    // Lists folder unless the listing kept is of it and it has not changed since.
    void Refresh(const std::string& folder);

    std::string m_folder;
    std::filesystem::file_time_type m_changed{};
    std::vector<std::string> m_files;  // the names of all but folders, in listing order
    std::unordered_set<std::string> m_notPictures;
};

}  // namespace document
