#pragma once

#include <QProcessEnvironment>

// Where the programs of a road show their windows: an X server or a
// Wayland compositor the test started for itself.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Points `env` at this desktop and at no other, whatever session the
    // test itself runs in.
    virtual void admit(QProcessEnvironment& env) const = 0;
};
