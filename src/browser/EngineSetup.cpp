#include "browser/EngineSetup.h"

#include "browser/WebEngineSchemes.h"

#include <algorithm>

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
