#pragma once
// The scan's walk through a folder tree: which files are handed to the viewer, in which order,
// and where it waits for the next advance. No threads and no display of its own: the worker
// supplies the hooks.
#include <functional>
#include <string>
#include <vector>

namespace slideshow {

// What the walk hands over for the file at path (a full path): one path per matching entry of
// the pattern table (collections/ImagePatterns.h), in table order. Entries 2.. test the whole path, folders included, so a.bmp in
// old.gif gives the file twice. Entry 1: a shortcut file (".lnk" in its name) whose own path
// matches no image entry, but whose target's file name does, is handed over once, as the
// shortcut itself; the viewer's open route shows its target.
std::vector<std::string> HandOffsFor(const std::string& path);

struct ScanHooks {
    std::function<void(const std::string& text)> status;  // a folder the walk is in
    // Has the viewer show path; folder is the one that holds it. Returns once the viewer has it
    // (or the scan was stopped meanwhile), so pictures reach it in the walk's order.
    std::function<void(const std::string& path, const std::string& folder)> handOff;
    // Told, after a hand-off, the path the walk will hand over next from the same listing, so the
    // viewer can decode it meanwhile. Optional.
    std::function<void(const std::string& next)> readAhead;
    // Blocks until the next advance; false when the scan was stopped meanwhile.
    std::function<bool()> waitForAdvance;
    std::function<bool()> stopped;  // true once the scan is stopped
};

enum class WalkEnd { Completed, Stopped };

// Walks folder in file-manager order: subfolders (when includeSubfolders) are entered at their
// place in the listing, files are handed over as HandOffsFor says, and after each hand-off the
// walk waits for an advance, the last one of a listing included. A folder reached again
// through a link to one of its ancestors is not entered twice. Stops before the next hand-off or
// folder once stopped() is true. Never changes the process's current folder.
WalkEnd ScanFolder(const std::string& folder, int includeSubfolders, const ScanHooks& hooks);

}  // namespace slideshow
