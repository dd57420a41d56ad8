#pragma once

#include <QString>
#include <QWidget>

class RealAudioControl;
class WindowHost;

// The audio window "Real Audio": one for the whole program, shared by every
// browser window, holding the player that media addresses are handed to.
// It is created on first use and again after the user closed it; closing it
// stops playback and lets go of the player.
class realaudio1 : public QWidget {
    Q_OBJECT
public:
    // Joins the host's frame as a child window at its design place and
    // shows itself.
    explicit realaudio1(WindowHost& host);

    // Gives the player `address` as the clip address (which starts playing
    // it) and shows the window.
    void play(const QString& address);

    // Shows the window, inside the frame when there is one (modeless).
    void showWindow();

    RealAudioControl* const RealAudio1;

signals:
    // The user closed the window: it is gone for every later use, even
    // before it is deleted.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
};
