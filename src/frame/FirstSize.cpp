#include "frame/FirstSize.h"

#include <wx/display.h>
#include <wx/frame.h>

#include <algorithm>

wxSize FirstClientSize(wxSize wanted, wxSize around, wxSize workArea) {
    return {std::clamp(workArea.GetWidth() - around.GetWidth(), 1, std::max(1, wanted.GetWidth())),
            std::clamp(workArea.GetHeight() - around.GetHeight(), 1, std::max(1, wanted.GetHeight()))};
}

void SetFirstClientSize(wxFrame* frame, wxSize wanted) {
    const int index = wxDisplay::GetFromWindow(frame);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    frame->SetClientSize(FirstClientSize(wanted, frame->GetSize() - frame->GetClientSize(), area.GetSize()));
}
