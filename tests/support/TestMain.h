#pragma once

#include "TestProfile.h"
#include "TestRoot.h"
#include "browser/EngineSetup.h"

#include <QApplication>
#include <QTest>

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
