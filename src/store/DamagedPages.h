#pragma once

#include "store/DamagedRow.h"

#include <QList>
#include <QString>

// Finds the store's rows in a damaged SQLite file page by page, without the
// tree that leads to them: the leaves of a file cut short, or of one whose
// first page or inner pages were overwritten, still hold their rows when
// nothing leads to them any more. Only rows of the store's own shape (seven
// texts whose folded names agree with the names) are taken; the file is only
// read.
namespace DamagedPages {

QList<DamagedRow> readRows(const QString& path);

} // namespace DamagedPages
