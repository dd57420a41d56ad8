/*
 * Loads the translation catalogues for the default locale, first Qt's own and then the program's
 * from its resources, and installs those that were found. A missing catalogue is skipped and the
 * rest still load.
 */
#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

void installCatalogue(QCoreApplication& app, const QString& name, const QString& folder) {
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(QLocale(), name, QStringLiteral("_"), folder))
        return;
    // installTranslator() takes no ownership, so the application becomes the parent before the
    // unique_ptr lets go.
    catalogue->setParent(&app);
    QCoreApplication::installTranslator(catalogue.release());
}

} // namespace

// The last catalogue installed is asked first, so Skyloft's own comes last.
void installTranslations(QCoreApplication& app) {
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase", "qtmultimedia", "qtwebengine"})
        installCatalogue(app, QLatin1String(name), qtCatalogues);
    installCatalogue(app, QStringLiteral("skyloft"), QStringLiteral(":/i18n"));
}
