#pragma once
// Following an accessory's new id through the catalogue's texts. One rule for
// every kind of text: a quantity line ("id=quantity", the id optionally
// followed by a colour or comment in parentheses) or a section holding a
// single id, whose id names the old id, gets the new id in its place. Letter
// case is ignored as the catalogue look-ups ignore it; the "(...)" suffix,
// spacing, quantity and line ends stay, and nothing else changes.

#include <QString>

namespace vx::db {
class Database;
}

namespace vx::catalogue::price_lists {

// An accessory text (kit sizes, add-ons, a standard's D2 and D5 sections):
// condition lines (IF, ELSE, ENDIF), wing section lines ("[WI...") and lines
// without "=" are left alone.
QString ChangeAccess(const QString& text, const QString& oldId, const QString& newId);

// A section holding one id, optionally with "(colour)" (a standard's D7, D8).
QString changeSingleId(const QString& section, const QString& oldId, const QString& newId);

// A standard's Corrections text: the accessory lines of every element's D2
// (before its operation lines) and D5 sections, and the ids of its D7 and D8
// sections. Profiles (D0), kits (D1) and the other sections are not touched.
QString changeAccessInStandardText(const QString& corrections, const QString& oldId, const QString& newId);

// Each rewrites one table's texts and returns the number of rows it changed;
// rows whose text does not name the old id are not written. They run inside
// the caller's transaction and throw vx::db::DbError on a failed write.
int ChangeAccesInHardware(vx::db::Database& catalog, const QString& oldId, const QString& newId);
int ChangeAccesInStandard(vx::db::Database& catalog, const QString& oldId, const QString& newId);
int ChangeAccesInAddons(vx::db::Database& catalog, const QString& oldId, const QString& newId);
int ChangeAccesInMosquitos(vx::db::Database& catalog, const QString& oldId, const QString& newId);
int ChangeAccesInBlinds(vx::db::Database& catalog, const QString& oldId, const QString& newId);

// All five in the order the price import calls them; the total of changed rows.
int changeAccessoryId(vx::db::Database& catalog, const QString& oldId, const QString& newId);

}  // namespace vx::catalogue::price_lists
