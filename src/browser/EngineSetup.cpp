#include "browser/EngineSetup.h"

#include "browser/WebEngineSchemes.h"

void registerEngineSchemes() {
    WebEngineSchemes::registerSchemes();
}

// Windows that show the same site share one renderer process instead of
// starting one each: with ten windows of one site that is nine renderers
// fewer. Sharing by site alone would put every site that the engine does not
// isolate into one common process; strict site isolation gives every site
// its own process first, so sites never share one, nor do a page and a
// frame it embeds from another site.
QByteArrayList EngineArguments::engineSwitches() {
    return {QByteArrayLiteral("--site-per-process"), QByteArrayLiteral("--process-per-site")};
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
