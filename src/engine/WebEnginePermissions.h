#pragma once

class QWebEnginePage;

// The answer to a page that asks for a device, the user's location,
// notifications or any other permission: no, without asking the user, who
// has no place in a browser window to give one.
namespace WebEnginePermissions {

void refuseAll(QWebEnginePage* page);

} // namespace WebEnginePermissions
