#pragma once

#include "store/DamagedRow.h"

#include <QList>
#include <QString>

// Reads what can still be read of a settings file that SQLite calls damaged,
// without ever writing to it: the file is opened read-only and as immutable,
// so that not even a journal beside it is rolled into it.
//
// The rows are read in rowid order. Where a read fails (a page cut off or
// overwritten) the reader walks on rowid by rowid until one reads again, so
// that every row that SQLite can still give back one by one is found; a row
// whose fields do not agree with one another is left out. Rows that no page
// of the tree leads to any more (past a cut, under an overwritten inner page)
// are then looked for page by page.
class DamagedStoreReader {
public:
    using Row = DamagedRow;

    static QList<Row> readAll(const QString& path);
};
