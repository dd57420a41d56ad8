#pragma once

#include <QString>

// `relative` (such as "../lib/skyloft/skyloft-media.so") resolved against
// the folder of the running program, where the build tree and an installed
// program keep their plug-ins alike. Read from the kernel rather than from
// the application object, whose cached path is not to be read from two
// threads, so it may be called from any thread.
QString besideProgram(const QString& relative);
