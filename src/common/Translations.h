#pragma once

class QCoreApplication;

// Makes the program speak the user's language: Qt's own catalogues (the
// file dialog, the text fields' and the page's context menus, the media
// player's messages) from where Qt keeps them, then Skyloft's own, which
// are built into the program. A language without a catalogue stays English.
void installTranslations(QCoreApplication& app);
