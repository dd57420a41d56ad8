#include "browser/MediaBackend.h"

#include "common/ProgramFolder.h"

#include <QPluginLoader>

QString mediaPluginPath() {
    return besideProgram(QStringLiteral(SKYLOFT_MEDIA_PLUGIN));
}

std::unique_ptr<MediaBackend> loadMediaBackend(const QString& path, QString* problem) {
    // Loading it again hands back the same instance, and a loader going
    // away leaves the library loaded.
    QPluginLoader loader(path);
    auto* plugin = qobject_cast<MediaPlugin*>(loader.instance());
    if (!plugin) {
        *problem = loader.errorString();
        return nullptr;
    }
    return plugin->newBackend();
}
