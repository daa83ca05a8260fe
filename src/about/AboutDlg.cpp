#include "about/AboutDlg.h"

#include <wx/button.h>
#include <wx/iconbndl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "about/OpenLink.h"
#include "resources/Artwork.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"

namespace {

constexpr int kLinkBoxWidth = 300;

}  // namespace

wxBEGIN_EVENT_TABLE(CAboutDlg, wxDialog)
    EVT_BUTTON(res::IDC_OPEN_HOMEPAGE, CAboutDlg::OnOpenHomepage)
    EVT_BUTTON(res::IDC_OPEN_FILE_SERVER, CAboutDlg::OnOpenFileServer)
    EVT_BUTTON(res::IDC_OPEN_MAIL, CAboutDlg::OnOpenMail)
wxEND_EVENT_TABLE()

CAboutDlg::CAboutDlg(wxWindow* parent, about::Links links)
    : wxDialog(parent, res::IDD_ABOUTBOX, res::kAboutTitle), m_links(std::move(links)) {
    wxIconBundle icons;
    icons.AddIcon(res::MainIcon(16));
    icons.AddIcon(res::MainIcon(32));
    SetIcons(icons);

    auto* version = new wxStaticText(this, res::IDC_VERSION, wxString::FromUTF8(about::VersionLine()));
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(0);
    // Read-only boxes: the text can be selected and copied, not changed.
    const auto addLink = [&](int boxId, const std::string& link, int buttonId, const char* label) {
        grid->Add(new wxTextCtrl(this, boxId, wxString::FromUTF8(link), wxDefaultPosition, wxSize(kLinkBoxWidth, -1),
                                 wxTE_READONLY),
                  wxSizerFlags().Expand().CentreVertical());
        grid->Add(new wxButton(this, buttonId, label), wxSizerFlags().Expand());
    };
    addLink(res::IDC_HOMEPAGE, m_links.homepage, res::IDC_OPEN_HOMEPAGE, res::kHomepageButton);
    addLink(res::IDC_FILE_SERVER, m_links.fileServer, res::IDC_OPEN_FILE_SERVER, res::kFileServerButton);
    addLink(res::IDC_MAIL, m_links.mail, res::IDC_OPEN_MAIL, res::kMailButton);

    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(version, wxSizerFlags().Border(wxBOTTOM, 10));
    text->Add(grid, wxSizerFlags(1).Expand());

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, res::MainPictures(32)), wxSizerFlags().Border(wxRIGHT, 12));
    top->Add(text, wxSizerFlags(1).Expand());

    // "Close", Escape and the close box end the box with Cancel.
    auto* close = new wxButton(this, wxID_CANCEL, res::kCloseButton);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, wxSizerFlags(1).Expand().Border(wxALL, 12));
    all->Add(close, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12));
    SetSizerAndFit(all);
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();

    // Enter ends the box with OK, unless it presses the button that has the focus.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !wxDynamicCast(FindFocus(), wxButton))
            EndModal(wxID_OK);
        else
            event.Skip();
    });
}

void CAboutDlg::OnOpenHomepage(wxCommandEvent&) { about::OpenLink(this, m_links.homepage); }

void CAboutDlg::OnOpenFileServer(wxCommandEvent&) { about::OpenLink(this, m_links.fileServer); }

void CAboutDlg::OnOpenMail(wxCommandEvent&) { about::OpenLink(this, m_links.mail); }
