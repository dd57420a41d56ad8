#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class QWidget;

// A catalogue that "translates" every string it is asked for into the same
// text between ⟦ and ⟧, so that a string that never passed through a
// catalogue stands out on screen. Qt's own strings pass through it too.
class PseudoTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
};

// True when the text passed through the pseudo-catalogue, or carries nothing
// a catalogue could translate: no letters (numbers, dates and times of the
// locale, punctuation), the program's name, or one of `userData` (addresses
// and page titles the test itself put there).
bool isTranslatedText(const QString& text, const QStringList& userData = {});

// Every text that a user sees or hears of `window` and its visible children:
// window titles, labels, buttons, menu and toolbar entries, tool tips,
// accessible names and descriptions, place-holders. Each text comes with the
// object that carries it.
QStringList untranslatedTexts(QWidget* window, const QStringList& userData = {});
