#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The site list as the settings store keeps it: section "toolbar" with the
// key "count" and one key per position, "1" upward.
namespace SiteListStore {

// The count and the positions are 16-bit signed; the list never grows past
// this many entries.
constexpr int kMaxEntries = 32767;

// The three sites that a new or emptied list starts with, always together and
// in this order.
QStringList defaultSites();

// The stored count when it is a decimal whole number in the 16-bit range.
std::optional<int> parseCount(const QString& text);

// The stored list: the entries up to the count (a missing key gives an empty
// entry), the default sites for a count of 0, nothing for a negative count.
// A count that cannot be read stands for the keys that exist from "1" upward,
// so that a damaged count never costs the user their entries.
QStringList load();

// Writes the count and every entry as one transaction: a crash part-way
// leaves the previous list whole. Keys above the new count stay in the store.
void save(const QStringList& entries);

} // namespace SiteListStore
