#pragma once

#include <functional>
#include <memory>

class frmMain;

// The start-up procedure: splash, frame, first browser window, frame shown.
// Holds the one frame of the process until the program ends.
class Module1 {
public:
    Module1();
    ~Module1();

    // Runs the start-up steps and returns; the caller then runs the event
    // loop. `stepDone`, when given, hears the name of each step as it ends.
    void Main(const std::function<void(const char* step)>& stepDone = {});

    frmMain* frame() const { return m_frame.get(); }

private:
    std::unique_ptr<frmMain> m_frame;
};
