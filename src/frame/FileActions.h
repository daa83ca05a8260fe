#pragma once
// The commands on a file: the shown one, or the one selected in the folder's grid. Delete moves
// it to the Trash without a question; Undo right after puts it back. Shift+Delete deletes it for
// good, after a question. The history and the recent files forget a file that went; collections
// keep their shortcuts. Rename (F2) gives the file another name in its folder; the history, the
// recent files and the shortcuts of the collections under collectionDir follow it, and Undo gives
// the old name back. Copy to... and Move to... put the file into a folder the user chooses, by
// the rules of the collection transfers (a taken name gets a number, nothing is replaced or left
// half-written); a moved file is followed like a renamed one, and Undo moves it back. Open
// With... starts a program the desktop offers for the file's type on it; Show in folder has the
// file manager show it in its folder. Properties (Alt+Return) lists what the file says about
// itself. What the window does around each (what shows once the file went, where its undo
// steps go) is the place's.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/PictureProperties.h"

class CImageView;
class CVantoscopeDoc;
class wxEvtHandler;
class wxFrame;
namespace view {
class UndoHistory;
}

namespace frame {

// Where the file commands find their file, and how that place follows what they did to it.
class FilePlace {
public:
    virtual ~FilePlace() = default;
    // The file the commands act on; empty when there is none (they only ring then).
    virtual std::string File() const = 0;
    // Asked before the file leaves its folder (to the Trash, or for good); gives what to do
    // once it went.
    virtual std::function<void()> BeforeGone(const std::string& path) = 0;
    // The file is at `to` now: renamed, moved, or moved back by Undo.
    virtual void Moved(const std::string& from, const std::string& to) = 0;
    // Undo brought the file back from the Trash.
    virtual void Restored(const std::string& path) = 0;
    // Whether an undo may still act on the file at path as the command left it.
    virtual bool StillThere(const std::string& path) const = 0;
    // Where the commands' undo steps go.
    virtual view::UndoHistory& Steps() = 0;
    // The picture's figures for Properties; nullopt when there are none to tell.
    virtual std::optional<PictureFacts> Facts(const std::string& path) = 0;
};

// Binds the commands on handler (the frame, or a handler pushed on it that sees them first),
// acting on the place's file; the bindings keep the place. The frame and the document outlive
// them.
void BindFileActions(wxEvtHandler* handler, wxFrame* frame, std::shared_ptr<FilePlace> place,
                     CVantoscopeDoc* document, const std::string& collectionDir);

// The figures of the picture the view has loaded, when it is of path.
std::optional<PictureFacts> LoadedFacts(CImageView* view, const std::string& path);

// The window shows `following` (nothing when empty, as at a start without a file) in place of a
// file that went.
void ShowInstead(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& following);

}  // namespace frame

// The commands on the shown file, bound on the frame: a file that went gives way to the folder's
// next picture (the previous one at the folder's end, nothing when none is left). All three
// outlive the commands (the document outlives the frame, the view is the frame's).
void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir);
