#pragma once
// Copying or moving the image files of a collection into one folder: one walk finds and counts
// them by one rule for what a collection entry gives, then they are transferred.
#include <cstdint>
#include <functional>
#include <memory>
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

// Called on the walking thread.
struct TransferHooks {
    std::function<void(const TransferReport& soFar)> fileDone;  // after each file
    std::function<bool()> cancelled;  // asked between files and within long copies
    // Within a long copy: the bytes of the files done and of the part of this one copied so far.
    std::function<void(std::uint64_t bytesDone)> bytesDone;
};

// What a transfer of one request takes, found by one walk before anything moves, so that every
// file counted is then transferred or reported failed: candidates that are existing files, each
// file once however many entries name it. The target folder, when it lies in the collection, is
// not walked.
class TransferPlan {
public:
    const TransferRequest& Request() const { return m_request; }
    const CollectionTotals& Totals() const { return m_totals; }

    struct Walked;  // what the walk met, in its order

private:
    friend TransferPlan PlanTransfer(const TransferRequest& request);
    friend TransferReport TransferCollectionFiles(const TransferPlan& plan, const TransferHooks& hooks);

    TransferRequest m_request;
    CollectionTotals m_totals;
    std::shared_ptr<const Walked> m_walked;
};

TransferPlan PlanTransfer(const TransferRequest& request);

// Copies or moves every file of the plan into its request's target under its own file name, or a
// free numbered one ("a (2).jpg") when that is taken: nothing is replaced. A file that is gone or
// cannot be read by then fails with its reason. After a move the shortcuts that named moved files
// are removed, and so is each walked folder that is then empty, except the request's keptFolder
// and the Favourites of a collection store (root/Collection/Favourites), whoever asks. A file
// that fails stays where it was, whole, and its shortcut stays.
TransferReport TransferCollectionFiles(const TransferPlan& plan, const TransferHooks& hooks = {});
// The same on a plan made now.
TransferReport TransferCollectionFiles(const TransferRequest& request, const TransferHooks& hooks = {});

}  // namespace transfer
