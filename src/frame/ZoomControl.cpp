#include "frame/ZoomControl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "picobject/PicObject.h"
#include "resources/Strings.h"
#include "view/ImageView.h"
#include "view/Zoom.h"

namespace {

class ZoomControl {
public:
    ZoomControl(wxFrame* frame, CImageView* view) : m_frame(frame), m_view(view) {}

    bool HasPicture() const { return IsLoaded(m_view->Loader().m_hImage) != 0; }

    view::Size Picture() const {
        PicHandle h = m_view->Loader().m_hImage;
        return {GetWidth(h), GetHeight(h)};
    }
    // In screen pixels, as the view places the picture.
    view::Size Client() const { return m_view->DeviceClientSize(); }

    // The scale the picture is shown at, fitted or not.
    double Scale() const {
        if (!m_view->m_bFitToWindow) return m_view->m_zoom;
        const view::Size picture = Picture(), fitted = view::FitSize(picture, Client());
        return picture.width > 0 ? static_cast<double>(fitted.width) / picture.width : 1;
    }

    // Zooms to `to`, keeping the picture point under `at` (client coordinates) in place.
    void ZoomTo(double to, wxPoint at) {
        if (!HasPicture()) return;
        to = std::clamp(to, view::kMinZoom, view::kMaxZoom);
        const double from = Scale();
        const view::Size client = Client(), before = view::ZoomedSize(Picture(), from);
        const wxPoint scrolled = m_view->DeviceScroll();
        const double deviceScale = m_view->DeviceScale();
        const wxPoint pointer(static_cast<int>(std::lround(at.x * deviceScale)),
                              static_cast<int>(std::lround(at.y * deviceScale)));
        const bool fitted = m_view->m_bFitToWindow != 0;
        const int originX = view::CentringOffset(before.width, client.width) - (fitted ? 0 : scrolled.x);
        const int originY = view::CentringOffset(before.height, client.height) - (fitted ? 0 : scrolled.y);
        m_view->m_bFitToWindow = 0;
        m_view->m_zoom = to;
        m_view->UpdateScrollSize();
        const view::Size after = view::ZoomedSize(Picture(), to);
        m_view->ScrollToDevice({view::ScrollAfterZoom(pointer.x, originX, from, to, after.width, client.width),
                                view::ScrollAfterZoom(pointer.y, originY, from, to, after.height, client.height)});
        m_view->Refresh();
    }
    void ZoomAroundCentre(double to) {
        const wxSize c = m_view->GetClientSize();
        ZoomTo(to, wxPoint(c.x / 2, c.y / 2));
    }
    // As "Image to frame" does it: out of the fit again is actual size.
    void Fit() {
        m_view->m_bFitToWindow = 1;
        m_view->m_zoom = 1;
        m_view->Refresh();
    }

    void StartDrag(wxPoint at) {
        m_dragFrom = at;
        m_dragScroll = m_view->DeviceScroll();
        m_dragging = true;
    }
    void Drag(wxPoint at) {
        if (!m_dragging || m_view->m_bFitToWindow) return;
        const wxPoint moved = at - m_dragFrom;
        const double deviceScale = m_view->DeviceScale();
        m_view->ScrollToDevice(m_dragScroll - wxPoint(static_cast<int>(std::lround(moved.x * deviceScale)),
                                                      static_cast<int>(std::lround(moved.y * deviceScale))));
    }
    void EndDrag() { m_dragging = false; }

    // The first pane follows the zoom; it is left alone while the zoom stays as it was.
    void ShowZoom() {
        const long percent = HasPicture() ? std::lround(Scale() * 100) : 100;
        if (percent == m_shownPercent) return;
        m_shownPercent = percent;
        m_frame->SetStatusText(percent == 100 ? wxString(res::kIdleMessage) : wxString::Format("Zoom %ld %%", percent), 0);
    }

private:
    wxFrame* m_frame;
    CImageView* m_view;
    bool m_dragging = false;
    wxPoint m_dragFrom, m_dragScroll;
    long m_shownPercent = 100;
};

}  // namespace

void InstallZoomControl(wxFrame* frame, CImageView* view) {
    auto zoom = std::make_shared<ZoomControl>(frame, view);
    // Characters, so that + is + whatever key of the layout makes it.
    view->Bind(wxEVT_CHAR, [zoom](wxKeyEvent& event) {
        if (event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT)) {
            event.Skip();
            return;
        }
        switch (event.GetUnicodeKey()) {
            case '+': case '=': zoom->ZoomAroundCentre(view::ZoomIn(zoom->Scale())); break;
            case '-': zoom->ZoomAroundCentre(view::ZoomOut(zoom->Scale())); break;
            case '1': zoom->ZoomAroundCentre(1); break;
            case '0': zoom->Fit(); break;
            default: event.Skip(); break;
        }
    });
    view->Bind(wxEVT_MOUSEWHEEL, [zoom](wxMouseEvent& event) {
        if (!event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
            event.Skip();
            return;
        }
        const double scale = zoom->Scale();
        zoom->ZoomTo(event.GetWheelRotation() > 0 ? view::ZoomIn(scale) : view::ZoomOut(scale), event.GetPosition());
    });
    view->Bind(wxEVT_LEFT_DOWN, [zoom](wxMouseEvent& event) {
        zoom->StartDrag(event.GetPosition());
        event.Skip();
    });
    view->Bind(wxEVT_MOTION, [zoom](wxMouseEvent& event) {
        if (event.LeftIsDown()) zoom->Drag(event.GetPosition());
        event.Skip();
    });
    view->Bind(wxEVT_LEFT_UP, [zoom](wxMouseEvent& event) {
        zoom->EndDrag();
        event.Skip();
    });
    frame->Bind(wxEVT_IDLE, [zoom](wxIdleEvent& event) {
        zoom->ShowZoom();
        event.Skip();
    });
}
