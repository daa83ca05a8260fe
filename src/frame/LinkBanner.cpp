#include "frame/LinkBanner.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/toolbar.h>

#include "about/OpenLink.h"
#include "frame/ToolbarSlot.h"
#include "resources/Artwork.h"
#include "resources/ResourceIds.h"

namespace {

// The slot's least width: never nothing, so the toolbar keeps laying it out where it belongs.
constexpr int kCollapsedSlot = 1;
constexpr int kSettleMs = 60;

int EdgeSize(wxWindow* window) {
    const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_Y, window);
    return edge > 0 ? edge : 2;
}

}  // namespace

CLinkBanner::CLinkBanner() : m_timer(this, res::IDT_BANNER), m_settleTimer(this, res::IDT_BANNER_SETTLE) {
    Bind(wxEVT_PAINT, &CLinkBanner::OnPaint, this);
    Bind(wxEVT_TIMER, &CLinkBanner::OnTimer, this, res::IDT_BANNER);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Place(m_toolBar, m_frame); }, res::IDT_BANNER_SETTLE);
    Bind(wxEVT_LEFT_DOWN, &CLinkBanner::OnLeftDown, this);
    // A double-click is two presses: the first opens the link, the second is within the
    // double-click time and is let go.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
}

bool CLinkBanner::Create(wxToolBar* toolbar, int bitmapId, int frameWidth, int frameHeight, int frames,
                         int controlId, int intervalMs, std::string link) {
    m_cxFrame = frameWidth;
    m_cyFrame = frameHeight;
    m_nFrames = frames;
    m_nInterval = intervalMs;
    m_szLink = std::move(link);
    m_slot = new CToolbarSlot(toolbar, controlId, wxSize(kCollapsedSlot, frameHeight));
    if (!wxWindow::Create(m_slot, wxID_ANY, wxDefaultPosition, wxSize(frameWidth, frameHeight), wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    m_hBitmap = res::LoadBitmap(bitmapId);
    m_hasDoubled = bitmapId == res::IDB_BANNER;
    return true;
}

void CLinkBanner::StartAnimation() {
    m_bAnimate = true;
    UpdateTimer();
}

void CLinkBanner::SetFrameVisible(bool visible) {
    m_frameVisible = visible;
    UpdateTimer();
}

// The timer runs only while a frame shown on screen would change.
void CLinkBanner::UpdateTimer() {
    const bool run = m_bAnimate && m_frameVisible && m_placer.Shown() && m_nFrames > 0;
    if (run && !m_timer.IsRunning())
        m_timer.Start(m_nInterval);
    else if (!run && m_timer.IsRunning())
        m_timer.Stop();
}

// The frame's size events mostly come while GTK lays the frame out, and a size given to a toolbar
// control then does not hold: wxGTK sets the control's size request to what GTK allocated it when
// that layout ends, which is still the slot's old width. So the placement runs once the layout is
// over. The toolbar also lays its tools out some time after the event that changed them (and until
// then reports the slot half-way between its old and new place), so the slot's place is looked at
// once more when the toolbar has settled.
void CLinkBanner::PlaceOnToolBar(wxToolBar* toolbar, wxFrame* frame) {
    m_toolBar = toolbar;
    m_frame = frame;
    if (!m_placePending) {
        m_placePending = true;
        CallAfter([this] {
            m_placePending = false;
            Place(m_toolBar, m_frame);
        });
    }
    m_settleTimer.StartOnce(kSettleMs);
}

void CLinkBanner::Place(wxToolBar* toolbar, wxFrame* frame) {
    // Screen places mean nothing before the frame is on screen; showing it places the banner.
    if (!toolbar || !frame || !m_slot || IsBeingDeleted() || frame->IsBeingDeleted() || !frame->IsShown()) return;
    frame::BannerSurroundings around;
    around.toolBarShown = toolbar->IsShown();
    const wxRect f = frame->GetScreenRect();
    around.frame = {f.x, f.y, f.width, f.height};
    around.clientWidth = frame->GetClientSize().GetWidth();
    around.toolBarHeight = toolbar->GetSize().GetHeight();
    // Where GTK laid the slot out on the toolbar; no screen places, which do not exist while the
    // window is not yet mapped.
    if (toolbar->GetToolPos(m_slot->GetId()) != wxNOT_FOUND) around.slotLeft = m_slot->GetPosition().x;
    around.edge = EdgeSize(frame);

    const frame::BannerPlacement placement = m_placer.Place(around);
    using Action = frame::BannerPlacement::Action;
    if (placement.action == Action::Keep) return;
    if (placement.action == Action::Hide) {
        // Hidden inside the collapsed slot, where no press reaches it.
        if (m_slot->GetSize().GetWidth() != kCollapsedSlot) {
            SetPosition(wxPoint(kCollapsedSlot, 0));
            m_slot->SetMinSize(wxSize(kCollapsedSlot, m_cyFrame));
            m_slot->SetSize(m_slot->GetMinSize());
            toolbar->Realize();
            frame->PostSizeEvent();
        }
        UpdateTimer();
        return;
    }
    // The slot runs from its left edge to the banner's right edge; the banner lies in its end.
    const frame::BannerRect& banner = placement.banner;
    const wxSize slot(banner.x + banner.width - *around.slotLeft, banner.height);
    if (m_slot->GetSize() != slot) {
        m_slot->SetMinSize(slot);
        m_slot->SetSize(slot);
        toolbar->Realize();
        frame->PostSizeEvent();  // the toolbar lays its tools out anew only with the frame
    }
    SetSize(banner.x - *around.slotLeft, 0, banner.width, banner.height);
    // Drawn with the rest of the window: painting it at once drew the whole window at every size of
    // a window edge being dragged.
    Refresh();
    UpdateTimer();
}

void CLinkBanner::DrawFrame(wxDC& dc) {
    const wxRect source(0, m_cyFrame * m_nCurFrame, m_cxFrame, m_cyFrame);
    if (!m_hBitmap.IsOk() || !wxRect(m_hBitmap.GetSize()).Contains(source)) return;
    const wxSize client = GetClientSize();
    const int x = frame::CentredFrameOffset(client.GetWidth(), m_cxFrame);
    const int y = frame::CentredFrameOffset(client.GetHeight(), m_cyFrame);
    // On a screen of scale 2 the frame drawn at twice the size shows, pixel for pixel.
    const wxRect doubled(0, 2 * source.y, 2 * source.width, 2 * source.height);
    const bool scale2 = GetContentScaleFactor() >= 2;
    if (scale2 && m_hasDoubled && !m_doubled.IsOk()) {
        m_doubled = res::DoubleBannerStrip();
        m_hasDoubled = m_doubled.IsOk();
    }
    if (scale2 && m_doubled.IsOk() && wxRect(m_doubled.GetSize()).Contains(doubled))
        dc.DrawBitmap(wxBitmap(m_doubled.GetSubBitmap(doubled).ConvertToImage(), -1, 2.0), x, y);
    else
        dc.DrawBitmap(m_hBitmap.GetSubBitmap(source), x, y);
}

void CLinkBanner::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawFrame(dc);
}

void CLinkBanner::OnTimer(wxTimerEvent&) {
    m_nCurFrame = frame::NextBannerFrame(m_nCurFrame, m_nFrames);
    Refresh(false);
}

// One press opens the link once; a press within the double-click time of the one that opened
// it belongs to the same double-click.
void CLinkBanner::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    const wxLongLong now = wxGetLocalTimeMillis();
    const int doubleClick = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    if (m_lastOpen != 0 && now - m_lastOpen < (doubleClick > 0 ? doubleClick : 500)) return;
    m_lastOpen = now;
    if (!m_szLink.empty()) about::OpenLink(wxGetTopLevelParent(this), m_szLink);
}
