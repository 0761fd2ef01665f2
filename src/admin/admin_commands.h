#pragma once
// The administration window's database commands without dialogs: the
// structure listing of a database, the copy of a language column from an
// older work database, and the store items made from the catalogue.

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace vx::db {
class Database;
}
namespace vx::office {
class Sheet;
}

namespace vx::admin {

// The structure listing: rows 0 and 1 empty; per table its name in column C,
// then one line per field (name, declaration words, type word, "size, ",
// default), then two empty lines. The tables of skippedStructureTable keep
// their two empty lines but are not listed. Every cell is a text; an empty
// one written is a single blank, but a type without declaration words or
// type word leaves column D or E without a cell. A listing past the sheet's last row ends with a
// std::overflow_error; the lines written stay in the sheet.
void writeDatabaseStructure(vx::db::Database& db, vx::office::Sheet& sheet);
// Exact names, letter case included.
bool skippedStructureTable(const QString& name);

// The language columns of table Languages of an older work database, or an
// empty list when the table has no rows. Throws when the file is no database
// or has no such table.
QStringList oldLanguageColumns(const QString& sourcePath);

// Copies the column language of the source's table Languages into the
// current one (the column appended when missing), matching rows by form_id
// and msg_id; a row without a counterpart keeps its text, a source text
// that is Null becomes an empty text, and a row whose text already says the
// same (Null and the empty text alike) is not written. One transaction: all
// or nothing. Throws std::invalid_argument naming the language when the
// source lacks it. Returns the rows changed.
int copyOldLanguage(vx::db::Database& current, const QString& sourcePath, const QString& language);

// What the store pass needs from outside: the bar sizes, read only when an
// item is made.
struct StoreFillSizes {
    std::function<double()> minSize;
    std::function<double()> maxSize;
};
struct StoreFillResult {
    int items = 0;
    int groups = 0;
};

// The profile's item name from its comment: the text before the first
// CR LF, else the first 40 characters.
QString profileItemName(const QString& comment);

// Adds to table nomen of the store every profile (Beam, Frame, wing) and
// accessory of the catalogue whose Id it lacks, and to the store's groups
// every new item's group it lacks; existing items are never changed. One
// transaction on the store; the catalogue is only read. A value wider than
// its nomen field is refused by a std::invalid_argument naming the table, Id,
// field and value, before anything is written.
StoreFillResult fillStoreFromCatalogue(vx::db::Database& catalogue, vx::db::Database& store, const StoreFillSizes& sizes);

// Empties the variable "oID" of every offer of an offers database (a line
// "oID=" in place of the old one, or appended), in one transaction.
// Returns the offers changed.
int clearOfferIds(vx::db::Database& offers);

}  // namespace vx::admin
