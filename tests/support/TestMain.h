#pragma once

#include "TestProfile.h"
#include "TestRoot.h"
#include "engine/EngineSetup.h"

#include <QApplication>
#include <QTest>

#include <vector>

// Like QTEST_MAIN, but prepares what the program's own main prepares before
// the application object exists, and gives the whole run a throw-away
// profile (settings store, engine data) under a temporary folder.
#define SKYLOFT_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char* argv[]) {                                                             \
        TestProfile::prepareProcess();                                                             \
        registerEngineSchemes();                                                                   \
        QApplication app(argc, argv);                                                              \
        QApplication::setQuitOnLastWindowClosed(false);                                            \
        TestRoot root;                                                                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The same, with the engine started as the program starts it (its process
// model included). The test profile's engine flags come by the environment,
// which would override every argument; they go on the command line instead,
// before the program's own.
#define SKYLOFT_TEST_MAIN_AS_PROGRAM(TestClass)                                                    \
    int main(int argc, char* argv[]) {                                                             \
        TestProfile::prepareProcess();                                                             \
        registerEngineSchemes();                                                                   \
        QByteArrayList testFlags{"--webEngineArgs"};                                               \
        testFlags += qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');                             \
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");                                                   \
        std::vector<char*> withFlags(argv, argv + argc);                                           \
        for (QByteArray& flag : testFlags)                                                         \
            withFlags.push_back(flag.data());                                                      \
        EngineArguments arguments(int(withFlags.size()), withFlags.data());                        \
        QApplication app(arguments.argc(), arguments.argv());                                      \
        QApplication::setQuitOnLastWindowClosed(false);                                            \
        TestRoot root;                                                                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
