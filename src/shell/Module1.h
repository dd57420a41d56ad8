#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class AppRoot;
class SessionKeeper;
class frmMain;
struct InstanceMessage;

// The start-up procedure: splash, frame, first browser window, frame shown.
// Holds the composition root and the one frame of the process until the
// program ends.
class Module1 {
public:
    Module1();
    ~Module1();

    // Runs the start-up steps and returns; the caller then runs the event
    // loop. `stepDone`, when given, hears the name of each step as it ends.
    // With `addresses`, the frame opens a window at each of them instead of
    // the one at the home page.
    void Main(const std::function<void(const char* step)>& stepDone = {},
              const QStringList& addresses = {});

    // What a later start handed over: its addresses, each in a new window,
    // or one window at the home page; then the frame comes to the front.
    void openHandedOver(const InstanceMessage& message);

    frmMain* frame() const { return m_frame.get(); }
    AppRoot* root() const { return m_root.get(); }
    SessionKeeper* sessionKeeper() const { return m_keeper.get(); }

private:
    // The frame goes first: the root's shared windows live in it, and no
    // page may outlive the root's engine profile.
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<frmMain> m_frame;
    // Goes before the frame it watches.
    std::unique_ptr<SessionKeeper> m_keeper;
};
