/*
 * Puts brackets around each string that passes through the translator, then searches a window for
 * texts without them. untranslatedTexts() walks the window and its children, checkWidget() and
 * checkActions() pick out the texts of each, and check() adds a line to one shared list for a text
 * that isTranslatedText() turns down. A text set before the translator is installed carries no
 * bracket until it is set again.
 */
#include "PseudoTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

QString PseudoTranslator::translate(const char*, const char* sourceText, const char*, int) const {
    // Qt takes a null string as "no translation", so an empty text stays empty instead of turning
    // into a bare pair of brackets.
    if (!sourceText || !*sourceText)
        return {};
    return QStringLiteral("\u27E6") + QString::fromUtf8(sourceText) + QStringLiteral("\u27E7");
}

bool isTranslatedText(const QString& text, const QStringList& userData) {
    // One opening bracket anywhere is enough, so a translated text joined with data of the test
    // passes as a whole.
    if (text.contains(QChar(0x27E6)))
        return true;
    static const QRegularExpression letters(QStringLiteral("\\p{L}"));
    // Lets "10:30 AM" through, whose letters are just the half of the day; "10:30 Uhr" does not
    // match and goes on to the checks below.
    static const QRegularExpression timeOfDay(QStringLiteral("^[\\d\\s:.,/-]*(AM|PM|am|pm)?$"));
    // The mnemonic marks go for the letter, time and name checks: "&Skyloft" counts as the name.
    // userData is compared with the untouched text.
    const QString plain = QString(text).remove(QLatin1Char('&')).trimmed();
    if (!plain.contains(letters) || timeOfDay.match(plain).hasMatch())
        return true;
    // Names are not translated: the program's and its maker's.
    for (const char* name : {"Skyloft", "Skyloft Project"})
        if (plain.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return userData.contains(text);
}

namespace {

void check(QStringList* bare, const QObject* where, const char* what, const QString& text,
           const QStringList& userData) {
    if (!isTranslatedText(text, userData))
        bare->append(QStringLiteral("%1 %2 (%3): \"%4\"")
                         .arg(QLatin1String(where->metaObject()->className()), where->objectName(),
                              QLatin1String(what), text));
}

void checkActions(QStringList* bare, const QList<QAction*>& actions, const QStringList& userData) {
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        check(bare, action, "text", action->text(), userData);
        // An action without a tool tip of its own answers with one made from its text, so a single
        // bare text can give two lines.
        check(bare, action, "tool tip", action->toolTip(), userData);
        if (action->menu())
            checkActions(bare, action->menu()->actions(), userData);
    }
}

void checkWidget(QStringList* bare, QWidget* widget, const QStringList& userData) {
    if (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget))
        check(bare, widget, "window title", widget->windowTitle(), userData);
    check(bare, widget, "tool tip", widget->toolTip(), userData);
    check(bare, widget, "accessible name", widget->accessibleName(), userData);
    check(bare, widget, "accessible description", widget->accessibleDescription(), userData);
    if (auto* label = qobject_cast<QLabel*>(widget))
        check(bare, widget, "text", label->text(), userData);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        check(bare, widget, "text", button->text(), userData);
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        check(bare, widget, "title", box->title(), userData);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        check(bare, widget, "place-holder", field->placeholderText(), userData);
    checkActions(bare, widget->actions(), userData);
}

} // namespace

QStringList untranslatedTexts(QWidget* window, const QStringList& userData) {
    QStringList bare;
    checkWidget(&bare, window, userData);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // isVisibleTo() tells whether the child would show if the window did, so the window itself
        // may still be hidden. Menus stay hidden until opened and are therefore checked
        // regardless.
        if (child->isVisibleTo(window) || qobject_cast<QMenu*>(child))
            checkWidget(&bare, child, userData);
    }
    // A menu's entries are reached from the menu itself and again through the action that opens
    // it, which gives equal lines.
    bare.removeDuplicates();
    return bare;
}
