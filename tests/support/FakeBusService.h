#pragma once
// A session bus of the test's own and a fake desktop service on it: the program under test meets
// the service as it would meet the desktop's, and the test sees what it was sent.
#include <gio/gio.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>

// dbus-daemon with the session configuration, ended afterwards.
class PrivateBus {
public:
    PrivateBus() {
        const char* tmp = std::getenv("TMPDIR");
        const std::string command = std::string("dbus-daemon --session --fork --print-address=1 --print-pid=1 "
                                                "--address=unix:dir=") +
                                    (tmp && *tmp ? tmp : "/tmp");
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) m_address = std::string(line, std::strlen(line) - 1);
        if (std::fgets(line, sizeof line, out)) m_pid = std::atoi(line);
        ::pclose(out);
    }
    ~PrivateBus() {
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    int m_pid = 0;
};

// Owns name on the bus at address and serves the one interface of introspection (a <node> with one
// <interface>) at path, on a thread of its own; every call goes to answer there, which must
// return something to the invocation.
class FakeBusService {
public:
    using Answer = std::function<void(const std::string& method, GVariant* parameters, GDBusMethodInvocation*)>;

    FakeBusService(const std::string& address, const std::string& name, const std::string& path,
                   const std::string& introspection, Answer answer)
        : m_answer(std::move(answer)) {
        std::promise<bool> ready;
        std::future<bool> owned = ready.get_future();
        // The strings are the thread's own: it still gives the name back after the caller's are gone.
        m_thread = std::thread([this, address, name, path, introspection, &ready] {
            Run(address, name, path, introspection, ready);
        });
        m_owned = owned.get();
    }
    ~FakeBusService() {
        g_main_context_invoke(
            m_context,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
    }
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;
    bool owned() const { return m_owned; }

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        static_cast<FakeBusService*>(self)->m_answer(method, parameters, invocation);
    }

    void Run(const std::string& address, const std::string& name, const std::string& path,
             const std::string& introspection, std::promise<bool>& ready) {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        m_loop = g_main_loop_new(m_context, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        bool owned = false;
        if (bus) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection.c_str(), nullptr);
            static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
            if (node)
                g_dbus_connection_register_object(bus, path.c_str(), node->interfaces[0], &vtable, this, nullptr,
                                                  nullptr);
            if (node) g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", name.c_str(), 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr,
                nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                owned = node && result == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        ready.set_value(owned);
        g_main_loop_run(m_loop);
        g_main_loop_unref(m_loop);
        if (bus) {
            // Given back before the connection goes, so that the next service can own it at once.
            GVariant* released = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
                g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr,
                nullptr);
            if (released) g_variant_unref(released);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    Answer m_answer;
    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    bool m_owned = false;
};
