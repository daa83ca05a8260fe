#pragma once
// The commands of the Operations menu, for the view: each asks its dialog, then changes the
// shown picture (the loader's) through the library.
//
// The pixel work runs on a copy of the picture on a worker thread, so the window keeps painting
// and the slide show's tick keeps counting; meanwhile the wait cursor shows, the first pane of the
// main window's status bar says what is being done, and the commands are off (CanRun). The
// changed copy replaces the picture on the window thread, unless another picture was loaded
// meanwhile: then the change is dropped with the picture it was made on.
#include <wx/event.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <functional>
#include <memory>

#include <wx/string.h>

#include "document/ImageLoader.h"
#include "view/OperationWorker.h"
#include "view/UndoHistory.h"

class CImageOperations : public wxEvtHandler {
public:
    // `shown` is called on the window thread after the picture changed; `complete` shows the
    // full picture when a quick look of it is shown; `apply` does the pixel work.
    CImageOperations(wxWindow* owner, CImageLoader& loader, std::function<void()> shown,
                     std::function<void()> complete, view::COperationWorker::Operation apply = view::Apply);

    // False while the loader decodes another picture or an operation runs. Chosen while a quick
    // look shows, a command waits for the full picture and works on it.
    bool CanRun() const;
    // The loader's last pass replaced the picture.
    void PictureReplaced() { m_replaced = true; }
    // The status bar's first pane gets back what it said before the last operation, if it still
    // shows the operation's message after the end: a message written meanwhile stays, and a menu
    // open at the end puts the operation's message back when it closes (the view's timer asks
    // again).
    void EndMessage();

    void OnColorDepth();
    void OnReverse();
    void OnInvert();
    void OnRotate();
    void OnStretch();
    void OnPaletteCreationType();

    // Undo and Redo of the operations on the shown picture, and of the actions pushed on the
    // history; a step waits, like the commands, for an operation under way.
    view::UndoHistory& History() { return m_history; }
    bool CanUndo() const { return CanRun() && m_history.CanUndo(); }
    bool CanRedo() const { return CanRun() && m_history.CanRedo(); }
    void OnUndo();
    void OnRedo();

private:
    bool Ready();  // runnable, with the full picture to work on
    wxWindow* DialogParent() const;
    void Run(const view::PictureOperation& op);
    void Finished();
    // The first pane of the main window's status bar, when there is one.
    wxStatusBar* MessagePane() const;

    wxWindow* m_owner;
    CImageLoader& m_loader;
    std::function<void()> m_shown;
    std::function<void()> m_complete;
    view::COperationWorker m_worker;
    view::UndoHistory m_history;
    std::unique_ptr<wxBusyCursor> m_busyCursor;
    wxString m_working;  // the status bar's message while an operation runs
    wxString m_before;   // and what it said before
    bool m_replaced = false;
};
