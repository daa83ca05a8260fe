#include "frame/LeastSize.h"

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {

// The message pane keeps a few pixels beside the panes of fixed width.
constexpr int kLeastMessagePane = 16;

// Each scroll bar at its least length beside the other's thickness.
wxSize LeastClient(wxWindow* view) {
    auto* widget = static_cast<GtkWidget*>(view ? view->GetHandle() : nullptr);
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget)) return {0, 0};
    GtkRequisition vertical{}, horizontal{};
    gtk_widget_get_preferred_size(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget)), &vertical, nullptr);
    gtk_widget_get_preferred_size(gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget)), &horizontal,
                                  nullptr);
    return {horizontal.width + vertical.width, vertical.height + horizontal.height};
}

// The window's least size goes to GTK as its size request, which GTK gives the window manager as
// the window's least size. The bars above the client area are GTK's; the status bar is wx's,
// inside the client area.
void RequestLeastSize(wxFrame* frame, wxSize leastClient) {
    auto* window = static_cast<GtkWidget*>(frame->GetHandle());
    GtkWidget* content = window ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
    if (!content) return;
    GtkRequisition bars{};
    gtk_widget_get_preferred_size(content, &bars, nullptr);
    int statusWidth = 0, statusHeight = 0;
    if (const wxStatusBar* status = frame->GetStatusBar(); status && status->IsShown()) {
        statusWidth = kLeastMessagePane;
        for (int i = 0; i < status->GetFieldsCount(); ++i) statusWidth += std::max(0, status->GetStatusWidth(i));
        statusHeight = status->GetSize().GetHeight();
    }
    const int width = std::max({bars.width, statusWidth, leastClient.GetWidth()});
    const int height = bars.height + statusHeight + leastClient.GetHeight();
    int requestedWidth = 0, requestedHeight = 0;
    gtk_widget_get_size_request(window, &requestedWidth, &requestedHeight);
    if (requestedWidth != width || requestedHeight != height) gtk_widget_set_size_request(window, width, height);
}

// Runs before GTK's own handler, which would lay the window out at the size the event gives.
gboolean RefuseLessThanLeast(GtkWidget* window, GdkEventConfigure* event, gpointer) {
    if (event->window != gtk_widget_get_window(window)) return FALSE;
    GtkRequisition least{};
    gtk_widget_get_preferred_size(window, &least, nullptr);
    const int width = std::max(event->width, least.width);
    const int height = std::max(event->height, least.height);
    if (width == event->width && height == event->height) return FALSE;
    gdk_window_resize(event->window, width, height);
    return TRUE;
}

}  // namespace

void KeepLeastSize(wxFrame* frame, wxWindow* view) {
    const wxSize leastClient = LeastClient(view);
    RequestLeastSize(frame, leastClient);
    // The toolbar's height follows its tools (the slide show's slider); the request follows it
    // once the layout is over.
    frame->Bind(wxEVT_SIZE, [frame, leastClient](wxSizeEvent& event) {
        event.Skip();
        frame->CallAfter([frame, leastClient] { RequestLeastSize(frame, leastClient); });
    });
    g_signal_connect(frame->GetHandle(), "configure-event", G_CALLBACK(RefuseLessThanLeast), nullptr);
}
