#include "browser/EngineSetup.h"

#include "browser/WebEngineSchemes.h"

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

EngineArguments::EngineArguments(int argc, char* argv[]) {
    bool separatorGiven = false;
    for (int i = 0; i < argc; ++i) {
        m_strings.append(QByteArray(argv[i]));
        separatorGiven =
            separatorGiven || m_strings.last().compare("--webEngineArgs", Qt::CaseInsensitive) == 0;
    }
    if (m_strings.isEmpty())
        m_strings.append(QByteArrayLiteral("skyloft"));
    if (!separatorGiven)
        m_strings.append(QByteArrayLiteral("--webEngineArgs"));
    m_strings.append(engineSwitches());
    for (QByteArray& string : m_strings)
        m_argv.push_back(string.data());
    m_argc = int(m_strings.size());
    m_argv.push_back(nullptr);
}
