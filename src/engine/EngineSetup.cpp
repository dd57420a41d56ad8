#include "engine/EngineSetup.h"

#include "engine/WebEngineSchemes.h"

#include <algorithm>

void registerEngineSchemes() {
    WebEngineSchemes::registerSchemes();
}

// Strict site isolation: every site gets processes of its own, so sites
// never share one, nor do a page and a frame it embeds from another site.
// Windows of one site are not made to share a renderer: a page that hangs
// would freeze every window of its site, and closing it would not help
// while any of them stays open.
//
// With strict isolation the engine also keeps a spare renderer started ahead
// for the next page. It is made while the first window is shown, on the one
// thread that the first page's load waits for, and stays resident beside the
// pages for the whole run; a new window starts its own renderer instead.
// (Qt WebEngine adds its own disabled features to this list.)
QByteArrayList EngineArguments::engineSwitches() {
    return {QByteArrayLiteral("--site-per-process"),
            QByteArrayLiteral("--disable-features=SpareRendererForSitePerProcess")};
}

namespace {
QByteArrayList listOf(int argc, char* argv[]) {
    QByteArrayList list;
    for (int i = 0; i < argc; ++i)
        list.append(QByteArray(argv[i]));
    return list;
}
} // namespace

EngineArguments::EngineArguments(int argc, char* argv[]) : EngineArguments(listOf(argc, argv)) {}

EngineArguments::EngineArguments(QByteArrayList arguments, bool withSwitches)
    : m_strings(std::move(arguments)) {
    if (m_strings.isEmpty())
        m_strings.append(QByteArrayLiteral("skyloft"));
    if (withSwitches) {
        const bool separatorGiven =
            std::any_of(m_strings.cbegin(), m_strings.cend(), [](const QByteArray& string) {
                return string.compare("--webEngineArgs", Qt::CaseInsensitive) == 0;
            });
        if (!separatorGiven)
            m_strings.append(QByteArrayLiteral("--webEngineArgs"));
        for (const QByteArray& added : engineSwitches())
            addSwitch(added);
    }
    for (QByteArray& string : m_strings)
        m_argv.push_back(string.data());
    m_argc = int(m_strings.size());
    m_argv.push_back(nullptr);
}

// The engine reads a switch given twice as its last value only: a list the
// user gave (features to disable) would be lost, so ours joins it instead.
void EngineArguments::addSwitch(const QByteArray& added) {
    const qsizetype equals = added.indexOf('=');
    if (equals > 0) {
        const QByteArray name = added.left(equals + 1);
        for (QByteArray& given : m_strings) {
            if (given.startsWith(name)) {
                given += ',' + added.mid(equals + 1);
                return;
            }
        }
    }
    m_strings.append(added);
}
