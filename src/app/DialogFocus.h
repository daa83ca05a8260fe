#pragma once
// Without a window manager nothing moves the keyboard focus between windows: a dialog that opens
// does not get it, and when one closes the keyboard falls to the screen's root window, where no
// key reaches the program (Escape would not close the next dialog). So a modal dialog takes the
// keyboard once it is on the screen and gives it back to the window under it when it closes, as
// a window manager does by itself.
#include <wx/modalhook.h>

#include <vector>

namespace app {

class DialogFocus : public wxModalDialogHook {
public:
    DialogFocus() { Register(); }
    ~DialogFocus() override { Unregister(); }
    DialogFocus(const DialogFocus&) = delete;
    DialogFocus& operator=(const DialogFocus&) = delete;

private:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
    bool IsOpen(const wxDialog* dialog) const;

    std::vector<wxDialog*> m_open;  // innermost last
};

}  // namespace app
