#pragma once

class QObject;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop,
// so that the exit sequence still saves what it must.
namespace TerminationSignals {
void install(QObject* context);
}
