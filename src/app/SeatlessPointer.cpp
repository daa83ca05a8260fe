// A Wayland compositor may offer no seat at all (weston's headless back end). GDK's Wayland
// device manager then dereferences the missing seat when asked for the client pointer, and the
// toolkit asks for it whenever a modal dialog opens, to release a mouse grab. The viewer exports
// these two functions in place of GDK's: without a seat there is no pointer and nothing to
// release; with one, GDK's own run.
#include <dlfcn.h>
#include <gdk/gdk.h>

namespace {

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool HasSeat(GdkDisplay* display) { return display && gdk_display_get_default_seat(display); }

}  // namespace

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
extern "C" GdkDevice* gdk_device_manager_get_client_pointer(GdkDeviceManager* manager) {
    using Function = GdkDevice* (*)(GdkDeviceManager*);
    static const Function gdk = Next<Function>("gdk_device_manager_get_client_pointer");
    if (!manager || !HasSeat(gdk_device_manager_get_display(manager)) || !gdk) return nullptr;
    return gdk(manager);
}
G_GNUC_END_IGNORE_DEPRECATIONS

extern "C" void gdk_device_ungrab(GdkDevice* device, guint32 time) {
    using Function = void (*)(GdkDevice*, guint32);
    static const Function gdk = Next<Function>("gdk_device_ungrab");
    if (device && gdk) gdk(device, time);
}
