#pragma once

#include <QString>
#include <QWidget>

class RealAudioControl;

// The audio window "Real Audio": one for the whole program, shared by every
// browser window, holding the player that media addresses are handed to.
// It is created on first use and again after the user closed it; closing it
// stops playback and lets go of the player.
class realaudio1 : public QWidget {
    Q_OBJECT
public:
    // The shared window; creates and shows it when it does not exist.
    static realaudio1* shared();
    // The shared window if it exists, else null; never creates it.
    static realaudio1* existing();

    // Loads the window if needed, gives its player `address` as the clip
    // address (which starts playing it) and shows the window.
    static realaudio1* playInAudioWindow(const QString& address);

    // Shows the window, inside the frame when there is one (modeless).
    void showWindow();

    RealAudioControl* const RealAudio1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit realaudio1(QWidget* parent = nullptr);
};
