/*
 * Finishes a launch's startup notification over the application's own xcb connection. The window
 * is first marked with the startup id; if the id holds a usable time, that time is recorded and
 * activation requested with it. The removal message is broadcast last, whether or not there was a
 * time.
 */
#include "shell/X11Startup.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // Zero for only_if_exists creates a missing atom. Waiting for the reply costs a round trip,
    // and a failed one gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Startup messages go to the root window in pieces of 20 bytes, the first
// under its own type.
void sendStartupMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t sender,
                        const QByteArray& message) {
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        // Zeroed for each piece, so a short last one is padded with zero bytes: 50 bytes go out as
        // 20, 20 and 10.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + at,
                    size_t(std::min<qsizetype>(20, message.size() - at)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

} // namespace

QByteArray X11Startup::removeMessage(const QByteArray& startupId) {
    QByteArray value;
    for (const char c : startupId) {
        // Quotes and backslashes inside the id are escaped, or they would end or alter the quoted
        // value: a"b becomes a\"b.
        if (c == '"' || c == '\\')
            value += '\\';
        value += c;
    }
    return "remove: ID=\"" + value + "\"" + QByteArray(1, '\0');
}

quint32 X11Startup::launchTime(const QByteArray& startupId) {
    // The last match counts, as the text before it may contain the same letters. "host_TIME123"
    // gives 123; trailing characters or a number too large for 32 bits give 0.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

void X11Startup::activate(QWidget* window, const QByteArray& startupId) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || startupId.isEmpty())
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, uint32_t(startupId.size()),
                        startupId.constData());
    // Zero means no known time, so both the user time and the activation request are left out.
    if (const quint32 time = launchTime(startupId)) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                            atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1, &time);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // asked for by an application
        event.data.data32[1] = time;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    sendStartupMessage(connection, screen->root, id, removeMessage(startupId));
    // xcb buffers requests, and the events just sent have no reply to wait for that would push
    // them out.
    xcb_flush(connection);
}
