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
QByteArrayList EngineArguments::engineSwitches() {
    return {QByteArrayLiteral("--site-per-process")};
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
        m_strings.append(engineSwitches());
    }
    for (QByteArray& string : m_strings)
        m_argv.push_back(string.data());
    m_argc = int(m_strings.size());
    m_argv.push_back(nullptr);
}
