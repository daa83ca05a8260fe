#pragma once
// Copying or moving the image files of a collection into one folder: the walk that counts them
// and the walk that transfers them share one rule for what a collection entry gives.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace transfer {

enum class TransferMode { Copy = 0, Move = 1 };

struct TransferRequest {
    std::string collection;      // the folder walked
    std::string target;          // the one folder every file goes into; it exists already
    int includeSubfolders = 0;   // 1: subfolders are walked too, at their place in the listing
    TransferMode mode = TransferMode::Copy;
    std::string keptFolder;      // never removed when a move empties it (Favourites)
};

// The file that the collection entry at entryPath gives, with its real case: a shortcut whose
// target looks like an image gives the target; otherwise an entry whose own path looks like an
// image (an image pattern anywhere in it) gives itself; nothing else gives a file.
std::optional<std::string> TransferCandidate(const std::string& entryPath);

struct CollectionTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};
// Adds to totals the files, and their sizes, that TransferCollectionFiles of request would take:
// candidates that are existing files, each file once however many entries name it. The target
// folder, when it lies in the collection, is not walked.
void CountCollectionFiles(const TransferRequest& request, CollectionTotals& totals);

struct TransferFailure {
    std::string path;
    std::string reason;
};

struct TransferReport {
    std::uint64_t filesDone = 0;    // transferred or failed
    std::uint64_t bytesDone = 0;    // their sizes
    std::uint64_t transferred = 0;
    std::vector<TransferFailure> failures;
    bool cancelled = false;
};

struct TransferHooks {
    std::function<void(const TransferReport& soFar)> fileDone;  // after each file, on the walking thread
    std::function<bool()> cancelled;  // asked between files and within long copies
};

// Copies or moves every candidate of the walk into request.target under its own file name, or a
// free numbered one ("a (2).jpg") when that is taken: nothing is replaced. After a move the
// shortcuts that named moved files are removed, and so is each walked folder that is then empty,
// except keptFolder. A file that fails stays where it was, whole, and its shortcut stays.
TransferReport TransferCollectionFiles(const TransferRequest& request, const TransferHooks& hooks = {});

}  // namespace transfer
