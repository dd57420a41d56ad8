/*
 * Runs one get, set or list against a store object made for that call and turns the outcome into
 * an exit status. Verb and argument count are matched together, and what matches no branch ends in
 * the usage text. Results go to out, problems and the recovery notice to err. A failed read is
 * told from a missing value by the store's problem text, so that text is asked for after the read
 * it concerns.
 */
#include "settings/SettingsCommand.h"

#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const QString kApplication = QStringLiteral("SKYLOFT");
constexpr int kNotSet = 1;
constexpr int kStoreProblem = 3;

// One entry a line: tabs, newlines and backslashes inside a field are escaped
// so that every line splits back into exactly three fields.
QString escaped(QString text) {
    // Backslashes go first: done later, this would double the ones the next two steps add. A tab
    // becomes \t, while a backslash followed by the letter t becomes \\t, so the two stay
    // distinct.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

// One line on standard error, whatever the reason holds.
int storeProblem(QTextStream& err, const QString& what, const QString& reason) {
    err << "skyloft-settings: " << what << ": " << escaped(reason) << '\n';
    err.flush();
    return kStoreProblem;
}

void tellRecovery(QTextStream& err, const SettingsRecovery& recovery) {
    err << "skyloft-settings: "
        << QCoreApplication::translate("SettingsCommand",
                                       "the settings were damaged; %n of them were recovered; "
                                       "the damaged file is kept as %1",
                                       nullptr, recovery.recovered)
               .arg(escaped(recovery.keptAs))
        << '\n';
    err.flush();
}

int usage(QTextStream& err) {
    err << QCoreApplication::translate("SettingsCommand",
                                       "usage: skyloft-settings get SECTION KEY [DEFAULT] | "
                                       "set SECTION KEY VALUE | list [SECTION]")
        << '\n';
    err.flush();
    return 2;
}

} // namespace

int runSettingsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    SettingsStore store;
    // With no arguments value(0) gives an empty string, where arguments[0] would be out of range.
    const QString verb = arguments.value(0);
    const qsizetype n = arguments.size();
    if (verb == QLatin1String("get") && (n == 3 || n == 4)) {
        const auto found = store.find(kApplication, arguments[1], arguments[2]);
        // A default stands for a value never set, not for a store that
        // cannot be read.
        if (!found && !store.readProblem().isEmpty())
            return storeProblem(
                err, QCoreApplication::translate("SettingsCommand", "cannot read the settings"),
                store.readProblem());
        if (!found && n == 3)
            return kNotSet;
        // Printed unescaped, unlike list, so a value may span several lines. The argument of
        // value_or is evaluated even when a value was found, so the n == 4 test keeps a
        // three-argument get from indexing arguments[3].
        out << found.value_or(n == 4 ? arguments[3] : QString()) << '\n';
        out.flush();
        return 0;
    }
    if (verb == QLatin1String("set") && n == 4) {
        const bool stored =
            store.writeSetting(kApplication, arguments[1], arguments[2], arguments[3]);
        // Said even when the value then failed: the store is not the one
        // the user knew.
        if (const auto recovery = store.recovery())
            tellRecovery(err, *recovery);
        if (!stored)
            return storeProblem(
                err, QCoreApplication::translate("SettingsCommand", "the value was not stored"),
                store.writeProblem());
        return 0;
    }
    if (verb == QLatin1String("list") && (n == 1 || n == 2)) {
        const auto all = store.entries(kApplication, n == 2 ? arguments[1] : QString());
        // Checked before the loop, so a failed read prints no rows; an empty list without a
        // problem still returns 0.
        if (!store.readProblem().isEmpty())
            return storeProblem(
                err, QCoreApplication::translate("SettingsCommand", "cannot read the settings"),
                store.readProblem());
        for (const SettingsStore::Entry& e : all)
            out << escaped(e.section) << '\t' << escaped(e.key) << '\t' << escaped(e.value) << '\n';
        out.flush();
        return 0;
    }
    return usage(err);
}
