#pragma once

#include <QString>

class QWidget;

// The two questions the plug-in launcher puts to the user. They sit behind
// this interface so that tests can answer them; the default shows modal
// message boxes.
class PluginPrompts {
public:
    virtual ~PluginPrompts() = default;

    // A modal box with Yes and No buttons, No the default, and no icon; true
    // for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text);
    // A modal box with only an OK button and no icon.
    virtual void tell(QWidget* parent, const QString& title, const QString& text);
};
