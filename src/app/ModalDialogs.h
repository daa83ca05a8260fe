#pragma once
// The modal dialogs open now, innermost last.
//
// Without a window manager nothing moves the keyboard focus between windows: a dialog that opens
// does not get it, and when one closes the keyboard falls to the screen's root window, where no
// key reaches the program (Escape would not close the next dialog). So a modal dialog takes the
// keyboard once it is on the screen and gives it back to the window under it when it closes, as
// a window manager does by itself.
#include <wx/modalhook.h>

#include <vector>

namespace app {

class ModalDialogs : public wxModalDialogHook {
public:
    ModalDialogs() { Register(); }
    ~ModalDialogs() override { Unregister(); }
    ModalDialogs(const ModalDialogs&) = delete;
    ModalDialogs& operator=(const ModalDialogs&) = delete;

    bool Empty() const { return m_open.empty(); }
    // Answers every open dialog with Cancel: those wx runs in its own loop through EndModal, the
    // native message box and the print dialog, which run in GTK's, through their GTK dialog. Their
    // loops end when the toolkit next runs.
    void CancelAll();

private:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
    bool IsOpen(const wxDialog* dialog) const;

    std::vector<wxDialog*> m_open;
};

}  // namespace app
