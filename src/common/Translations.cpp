#include "common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

bool installCatalogue(QCoreApplication& app, const QLocale& locale, const QString& name,
                      const QString& folder) {
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(locale, name, QStringLiteral("_"), folder))
        return false;
    catalogue->setParent(&app);
    QCoreApplication::installTranslator(catalogue.release());
    return true;
}

} // namespace

// The last catalogue installed is asked first, so Skyloft's own comes last.
// English is the source language; its catalogue holds only the plural forms
// ("1 of them was"), and stands in for any language without one.
void installTranslations(QCoreApplication& app) {
    const QLocale locale;
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase", "qtmultimedia", "qtwebengine"})
        installCatalogue(app, locale, QLatin1String(name), qtCatalogues);
    const QString own = QStringLiteral(":/i18n");
    if (!installCatalogue(app, locale, QStringLiteral("skyloft"), own))
        installCatalogue(app, QLocale(QLocale::English), QStringLiteral("skyloft"), own);
}
