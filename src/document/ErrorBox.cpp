#include "document/ErrorBox.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "resources/Strings.h"

namespace {

CErrorBox* g_openBox = nullptr;

}  // namespace

// No parent window: the box is modal over the main window without being its child, so that the
// window's end never deletes a box that is still running.
CErrorBox::CErrorBox(const wxString& text) : wxDialog(nullptr, wxID_ANY, res::IDS_APP_TITLE.text) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxStaticText(this, wxID_ANY, text);
    first->Wrap(420);
    texts->Add(first, 0, wxBOTTOM, 6);
    m_moreLabel = new wxStaticText(this, wxID_ANY, wxString());
    m_more = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(420, 120),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_moreLabel->Hide();
    m_more->Hide();
    texts->Add(m_moreLabel, 0, wxBOTTOM, 4);
    texts->Add(m_more, 1, wxEXPAND);
    row->Add(texts, 1, wxALL | wxEXPAND, 10);
    top->Add(row, 1, wxEXPAND);
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->Realize();
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(top);
    SetEscapeId(wxID_OK);
    ok->SetFocus();
}

void CErrorBox::Add(const wxString& text) {
    ++m_moreCount;
    m_moreLabel->SetLabel(wxString::Format("And %d more:", m_moreCount));
    m_more->AppendText((m_moreCount > 1 ? "\n" : "") + text);
    if (!m_more->IsShown()) {
        m_moreLabel->Show();
        m_more->Show();
        GetSizer()->Fit(this);
    }
    // Whatever brought the main window forward must not hide the box behind it.
    CallAfter([this] { Raise(); });
}

void CErrorBox::OnOwnerDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_owner) return;
    m_owner = nullptr;
    if (IsModal()) EndModal(wxID_CANCEL);
}

void CErrorBox::Report(wxWindow* owner, const wxString& text) {
    if (g_openBox) {
        g_openBox->Add(text);
        return;
    }
    CErrorBox box(text);
    g_openBox = &box;
    box.m_owner = owner ? wxGetTopLevelParent(owner) : nullptr;
    if (box.m_owner) {
        box.m_owner->Bind(wxEVT_DESTROY, &CErrorBox::OnOwnerDestroyed, &box);
        const wxRect area = box.m_owner->GetScreenRect();
        box.Move(area.GetLeft() + (area.GetWidth() - box.GetSize().GetWidth()) / 2,
                 area.GetTop() + (area.GetHeight() - box.GetSize().GetHeight()) / 2);
    } else {
        box.CentreOnScreen();
    }
    box.ShowModal();
    if (box.m_owner) box.m_owner->Unbind(wxEVT_DESTROY, &CErrorBox::OnOwnerDestroyed, &box);
    g_openBox = nullptr;
}
