#include "store/SettingsDatabase.h"

#include <QtGlobal>

// The plug-in's two entry points (settings/StoreBackend.h); the program
// resolves them by name, so they keep C linkage.
extern "C" {

Q_DECL_EXPORT StoreBackend* skyloft_store_open_v1(const QString& path) {
    return new SettingsDatabase(path);
}

Q_DECL_EXPORT void skyloft_store_load_driver_v1() {
    SettingsDatabase::loadDriver();
}

} // extern "C"
