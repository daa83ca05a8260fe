#pragma once
// A control's font and colours as the theme gives them, asked once. wx asks the theme again at each
// paint of a control whose font or colours are not set, each time through a widget made for the
// purpose, and a window being resized paints its controls at every size. A theme change clears it.
#include <wx/window.h>

#include <functional>
#include <optional>

class CCachedLook {
public:
    // Forgets the look when the theme of `control` changes.
    explicit CCachedLook(wxWindow& control);

    // `ask` is the class's own answer, asked the first time and after a theme change.
    const wxVisualAttributes& Get(const std::function<wxVisualAttributes()>& ask) const;

private:
    mutable std::optional<wxVisualAttributes> m_look;
};
