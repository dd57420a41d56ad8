#pragma once

#include "HttpServer.h"
#include "userroads/XDesktop.h"

#include <QObject>

// The user roads of one running Skyloft: starts from the command line and
// from the desktop (xdg-open with Skyloft as the default browser) while one
// runs, at the same moment, after a killed run, and what the store keeps
// when only the one Skyloft ends.
class InstanceRoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void laterStartHandsOver();
    void simultaneousStarts();
    void killedRunBlocksNothing();
    void handOversAndOneExitKeepEverySite();
    void defaultBrowser();

private:
    // Runs a later start to its end; returns its exit status (-1: it did
    // not end in time).
    int laterStart(SkyloftRun& run, const QStringList& arguments,
                   const QHash<QString, QString>& environment = {});

    XServer m_x;
    HttpServer m_server;
};
