#include "view/ImageOperations.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

#include "view/ColorDepthDlg.h"
#include "view/ImageSizeDlg.h"
#include "view/OperationRules.h"
#include "view/PaletteTypeDlg.h"
#include "view/RotateDlg.h"

CImageOperations::CImageOperations(wxWindow* owner, CImageLoader& loader, std::function<void()> shown,
                                   std::function<void()> complete, view::COperationWorker::Operation apply)
    : m_owner(owner),
      m_loader(loader),
      m_shown(std::move(shown)),
      m_complete(std::move(complete)),
      m_worker(std::move(apply)) {}

bool CImageOperations::CanRun() const {
    return (!m_loader.m_bLoading || m_loader.FullPictureComing()) && !m_worker.Busy();
}

bool CImageOperations::Ready() {
    if (!CanRun()) return false;
    if (m_complete) m_complete();
    return !m_loader.m_bLoading && !m_worker.Busy() && IsLoaded(m_loader.m_hImage);
}

wxWindow* CImageOperations::DialogParent() const {
    wxWindow* frame = wxGetTopLevelParent(m_owner);
    return frame ? frame : m_owner;
}

void CImageOperations::OnColorDepth() {
    if (!Ready()) return;
    CColorDepthDialog dialog(DialogParent());
    const view::DepthPreset preset = view::DepthPresetFor(GetNumBits(m_loader.m_hImage));
    dialog.m_nCurrent = preset.current;
    dialog.m_nDepth = preset.depth;
    if (dialog.ShowModal() != wxID_OK) return;
    if (const auto op = view::DepthOperation(dialog.m_nDepth)) Run(*op);
}

void CImageOperations::OnReverse() {
    if (Ready()) Run({view::PictureOperation::Kind::Reverse});
}

void CImageOperations::OnInvert() {
    if (Ready()) Run({view::PictureOperation::Kind::Invert});
}

void CImageOperations::OnRotate() {
    if (!Ready()) return;
    CRotateDialog dialog(DialogParent());
    dialog.m_nAngle = 0;
    if (dialog.ShowModal() != wxID_OK) return;
    if (const auto op = view::RotateOperation(dialog.m_nAngle)) Run(*op);
}

void CImageOperations::OnStretch() {
    if (!Ready()) return;
    PicHandle h = m_loader.m_hImage;
    CImageSizeDialog dialog(DialogParent());
    dialog.m_nWidth = GetWidth(h);
    dialog.m_nHeight = GetHeight(h);
    dialog.m_strCurrentSize = wxString::FromUTF8(view::CurrentSizeText(dialog.m_nWidth, dialog.m_nHeight));
    if (dialog.ShowModal() != wxID_OK) return;
    Run({view::PictureOperation::Kind::Stretch, dialog.m_nWidth, dialog.m_nHeight});
}

// Applies when the library next builds a palette; nothing on screen changes.
void CImageOperations::OnPaletteCreationType() {
    if (!Ready()) return;
    CPaletteTypeDialog dialog(DialogParent());
    dialog.m_nType = GetPaletteCreationType(m_loader.m_hImage);
    if (dialog.ShowModal() != wxID_OK) return;
    SetPaletteCreationType(m_loader.m_hImage, dialog.m_nType);
}

void CImageOperations::Run(const view::PictureOperation& op) {
    // A dialog was open: a load may have started or finished meanwhile.
    if (!Ready()) return;
    m_replaced = false;
    if (!m_worker.Start(m_loader.m_hImage, op, [this] { CallAfter(&CImageOperations::Finished); })) return;
    m_busyCursor = std::make_unique<wxBusyCursor>();
    if (wxStatusBar* pane = MessagePane()) {
        m_before = pane->GetStatusText(0);
        m_working = view::WorkingText(op.kind);
        pane->SetStatusText(m_working, 0);
    }
}

wxStatusBar* CImageOperations::MessagePane() const {
    auto* frame = wxDynamicCast(wxGetTopLevelParent(m_owner), wxFrame);
    return frame ? frame->GetStatusBar() : nullptr;
}

void CImageOperations::EndMessage() {
    if (m_working.empty() || m_worker.Busy()) return;
    wxStatusBar* pane = MessagePane();
    if (!pane || pane->GetStatusText(0) != m_working) return;
    pane->SetStatusText(m_before, 0);
    m_working.clear();
}

void CImageOperations::Finished() {
    PicHandle changed = m_worker.TakeResult();
    m_busyCursor.reset();
    EndMessage();
    if (!changed) return;
    if (m_replaced) {
        DeleteImageObject(changed);
        return;
    }
    m_history.PushPicture(m_loader.ExchangeShown(changed));
    if (m_shown) m_shown();
}

// The history owns the picture taken off the screen; the loader shows the one it gives back.
void CImageOperations::OnUndo() {
    if (!CanUndo()) return;
    if (PicHandle earlier = m_history.Undo(m_loader.m_hImage)) {
        m_loader.ExchangeShown(earlier);
        if (m_shown) m_shown();
    }
}

void CImageOperations::OnRedo() {
    if (!CanRedo()) return;
    if (PicHandle later = m_history.Redo(m_loader.m_hImage)) {
        m_loader.ExchangeShown(later);
        if (m_shown) m_shown();
    }
}
