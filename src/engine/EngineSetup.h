#pragma once

#include <QByteArrayList>

#include <vector>

// Must run before the application object exists: registers the program's own
// URL schemes (the built-in home and search pages, plug-in addresses) with
// the web engine.
void registerEngineSchemes();

// The arguments the application object is made from: the process's own,
// followed by the engine's settings. Qt WebEngine takes its settings from
// the application's arguments after "--webEngineArgs", where the user may
// have put settings of their own. The application object keeps
// references into this list, so it must live as long as that object.
class EngineArguments {
public:
    EngineArguments(int argc, char* argv[]);
    // `arguments` as the application object is to get them, argv[0] first;
    // without `withSwitches` they are passed on unchanged.
    explicit EngineArguments(QByteArrayList arguments, bool withSwitches = true);
    EngineArguments(const EngineArguments&) = delete;
    EngineArguments& operator=(const EngineArguments&) = delete;

    int& argc() { return m_argc; }
    char** argv() { return m_argv.data(); }

    // The engine settings added to every start.
    static QByteArrayList engineSwitches();

private:
    void addSwitch(const QByteArray& added);

    QByteArrayList m_strings;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
