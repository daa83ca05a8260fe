#include "document/ChosenPath.h"

#include <gtk/gtk.h>

#include "document/PathText.h"

namespace document {
namespace {

// The GTK chooser's own file name, else what wxWidgets made of it.
std::string FromChooser(GtkWidget* widget, const wxString& wxPath) {
    if (widget && GTK_IS_FILE_CHOOSER(widget)) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget))) {
            std::string path(name);
            g_free(name);
            return path;
        }
    }
    return PathFromWx(wxPath);
}

}  // namespace

std::string ChosenPath(const wxFileDialog& dialog) { return FromChooser(dialog.GetHandle(), dialog.GetPath()); }

std::string ChosenPath(const wxDirDialog& dialog) { return FromChooser(dialog.GetHandle(), dialog.GetPath()); }

}  // namespace document
