#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The program's own pages (skyloft://home/ and skyloft://search/), in the
// user's language: each page is a template in the resources whose texts are
// filled in through the translation catalogues.
class BuiltInPages {
    Q_DECLARE_TR_FUNCTIONS(BuiltInPages)

public:
    // The page named by a skyloft:// address's host, as UTF-8 HTML; empty
    // when the program has no such page.
    static QByteArray page(const QString& host);
};
