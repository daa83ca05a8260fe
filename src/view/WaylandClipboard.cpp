#include "view/WaylandClipboard.h"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <vector>

namespace view {
namespace {

enum Target : guint { kPng, kBmp };

void Give(GtkClipboard*, GtkSelectionData* selection, guint target, gpointer data) {
    auto& picture = *static_cast<std::shared_ptr<ClipboardPicture>*>(data);
    // The BMP is as large as the pixels: written for each paste, not kept.
    const std::vector<std::uint8_t> bmp = target == kBmp ? picture->Bmp() : std::vector<std::uint8_t>();
    const std::vector<std::uint8_t>& bytes = target == kPng ? picture->Png() : bmp;
    if (bytes.empty()) return;
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8, bytes.data(),
                           static_cast<gint>(bytes.size()));
}

void Forget(GtkClipboard*, gpointer data) { delete static_cast<std::shared_ptr<ClipboardPicture>*>(data); }

}  // namespace

bool OnWaylandDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_WAYLAND_DISPLAY(display);
}

std::vector<std::uint8_t> ReadFromWaylandClipboard(const char* format) {
    std::vector<std::uint8_t> bytes;
    if (!OnWaylandDisplay()) return bytes;
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(format, FALSE));
    if (!data) return bytes;
    const gint length = gtk_selection_data_get_length(data);
    if (length > 0) {
        const guchar* at = gtk_selection_data_get_data(data);
        bytes.assign(at, at + length);
    }
    gtk_selection_data_free(data);
    return bytes;
}

bool OfferOnWaylandClipboard(std::shared_ptr<ClipboardPicture> picture) {
    if (!OnWaylandDisplay()) return false;
    GdkDisplay* display = gdk_display_get_default();
    static const GtkTargetEntry targets[] = {{const_cast<gchar*>(kPngFormat), 0, kPng},
                                             {const_cast<gchar*>(kBmpFormat), 0, kBmp}};
    auto* held = new std::shared_ptr<ClipboardPicture>(std::move(picture));
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
    if (gtk_clipboard_set_with_data(clipboard, targets, G_N_ELEMENTS(targets), Give, Forget, held)) return true;
    delete held;
    return false;
}

}  // namespace view
