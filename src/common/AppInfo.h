#pragma once

#include <QCoreApplication>
#include <QString>

// Identity of the program: its title (also the application name under which
// the settings store keeps everything), its version and its home page.
namespace AppInfo {

inline QString title() {
    return QStringLiteral("SKYLOFT");
}

constexpr int versionMajor = SKYLOFT_VERSION_MAJOR;
constexpr int versionMinor = SKYLOFT_VERSION_MINOR;
constexpr int versionRevision = SKYLOFT_VERSION_REVISION;

// "Version 1.0.0"
inline QString versionText() {
    return QCoreApplication::translate("AppInfo", "Version %1.%2.%3")
        .arg(versionMajor)
        .arg(versionMinor)
        .arg(versionRevision);
}

// The built-in page every window opened by the frame starts at; served by
// the program itself so that it works without a network.
inline QString homePageAddress() {
    return QStringLiteral("skyloft://home/");
}

} // namespace AppInfo
