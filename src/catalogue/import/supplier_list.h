#pragma once
// ImportHardwareCatalog: a hardware supplier's kit list (tab-separated text,
// one article of one size range of one kit a line) turned into kits, their
// size cells and accessories of a catalogue database that the import window
// has just made from the empty template.
//
// The list is outside input: it is decoded (UTF-8 when that is valid, else
// the legacy code page), read and checked whole before anything is written,
// and a bad line is reported by file and line with nothing written. Sizes
// are whole millimetres in 32 bits. The catalogue rows go in one
// transaction: a failure leaves the database as the template made it.

#include <QList>
#include <QString>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::ui {
class Dialogs;
}

namespace vx::catalogue {

// One imported line of the list, as ReportTotal holds it.
struct SupplierLine {
    int lineNumber = 0;  // 1-based, in the file
    QString kit;         // field 1 (s0)
    qint64 lFrom = 0;    // fields 2 to 5 (i0 .. i3)
    qint64 lTo = 0;
    qint64 hFrom = 0;
    qint64 hTo = 0;
    double quantity = 0;  // field 6 (A1)
    QString article;      // field 7 (s1)
    QString description;  // field 8 (m0)
    double price = 0;     // field 9 (a0)
};

enum class SupplierListFault {
    None,
    TooFewFields,    // fewer than nine fields
    BadSize,         // a size that is no whole number from 0 to 2147483647
    EmptyKit,        // no kit name
    EmptyArticle,    // no article number
    IdTooLong,       // a kit name or article number wider than the catalogue's keys
    BadNumber,       // a quantity that is no number, or a price that is text
};

struct SupplierListRead {
    QList<SupplierLine> lines;  // without the "MWError" lines
    SupplierListFault fault = SupplierListFault::None;
    int faultLine = 0;          // 1-based
    QString faultField;         // the offending field, where there is one
    bool ok() const { return fault == SupplierListFault::None; }
};

// The file's text: UTF-8 (a byte order mark dropped) when the bytes are
// valid UTF-8, else the legacy code page.
QString decodeSupplierList(const QByteArray& bytes, const QString& legacyCodePage = QStringLiteral("windows-1251"));

// Reads every line; stops at the first bad one. Blank lines are passed over.
SupplierListRead parseSupplierList(const QString& text);

struct SupplierCell {
    qint64 lMin = 0, lMax = 0, hMin = 0, hMax = 0;
    QString accessories;  // the cell's accessory text
};

struct SupplierKit {
    QString name;  // as the kit's first line writes it
    QString R_L;
    QString R_H;
    QList<SupplierCell> cells;     // ascending by Lmin, Lmax, Hmin, Hmax
    QList<SupplierLine> adjusted;  // the kit's lines with the cells' lower bounds (Report9)
};

struct SupplierAccessory {
    QString id;  // as its first line writes it
    QString description;
    double price = 0;
};

struct SupplierCatalogue {
    QList<SupplierKit> kits;  // in the order of their first lines
    QList<SupplierAccessory> accessories;
};

// Groups the lines into kits and accessories; names and article numbers
// compare without letter case. Lower bounds that start one millimetre above
// a neighbouring range's end are moved onto that end; the kit's smallest
// lower bounds stay.
SupplierCatalogue buildSupplierCatalogue(const QList<SupplierLine>& lines);

// The values every imported kit and accessory carries.
inline constexpr const char* kSupplierCatalog = "Maco";
inline constexpr const char* kSupplierMoney = "Lv";
// The kit keys of an imported kit, joined by CR LF.
QString supplierKitVariables();

// Language texts of the reader (window name kSupplierListTexts).
inline constexpr const char* kSupplierListTexts = "ImportHardwareCatalog";
enum SupplierListText {
    kTxtSupLine = 1,        // ", line " before the line number
    kTxtSupTooFewFields = 2,
    kTxtSupBadSize = 3,
    kTxtSupEmptyKit = 4,
    kTxtSupEmptyArticle = 5,
    kTxtSupIdTooLong = 6,
    kTxtSupTooLarge = 7,
    kTxtSupUnreadable = 8,
    kTxtSupBadNumber = 9,
};

struct SupplierListServices {
    // ReportTotal and Report9 are filled here when set.
    vx::db::Database* workDb = nullptr;
    // LogMessage with an empty element text and the context flag on.
    std::function<void(const QString& message, int code)> log;
    std::function<QString(const QString& window, int n)> langText;
    vx::ui::Dialogs* dialogs = nullptr;
    qint64 maxFileBytes = 256ll * 1024 * 1024;
};

// Imports the list at listPath into the catalogue database at target (which
// must exist). True when the rows were written; false, with the reason
// logged (or the message box of a list of another kind shown), when not.
bool ImportHardwareCatalog(const QString& listPath, const QString& target, const SupplierListServices& services);

}  // namespace vx::catalogue
