#pragma once
// The kit workbook: every catalogue kit as a block on the first sheet (name,
// group, catalogue, comment, wings, opening; the size grid with each cell's
// price as its value and its accessory text as its comment), and on the
// second sheet a list of accessories that an import adds to the catalogue.
//
// The export writes the office kind's format (.xlsx or .ods) to the reports
// folder. The import reads .xlsx, .ods, .csv or .xls, checks the whole
// workbook before it changes anything, and writes all of it in one
// transaction: what the file does not carry (a kit's other keys, its scrap
// group and mark, a cell's currency, colour prices and flag, and its
// accessory text when the format has no comments) is kept, and so are the
// cells off the kit's grid, which the workbook cannot show. A kit that the
// file gives back as the export wrote it is neither counted nor written:
// values that differ only in the form the workbook gives them (a range list
// without its leading bar, edge blanks and line ends, a Null price, digits
// beyond the fifteenth) keep their stored form.

#include "platform/office/workbook.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vx::common {
struct OfficeContext;
struct UserRights;
}
namespace vx::db {
class Database;
}

namespace vx::catalogue::kits {

// The workbook of all kits, in stored order.
vx::office::Workbook exportKitsWorkbook(vx::db::Database& catalog);
// Writes it in the office kind's format to the reports folder and opens it
// for the user; returns the file's path, empty when the table holds no kit
// (nothing is written or opened). Throws.
QString Command_export_xls_Click(vx::common::OfficeContext& office, vx::db::Database& catalog);

struct KitImportCounts {
    int kitsChanged = 0;
    int kitsAdded = 0;
    int accessoriesAdded = 0;
};

struct KitImportResult {
    bool done = false;
    KitImportCounts counts;
    // Every bad row, named by sheet and row ("Kits, row 7: ..."); nothing is
    // written when there is one.
    QStringList problems;
    QString refusal;  // a missing right or a declined question
};

struct KitImportOptions {
    QString currencyText;  // the currency of cells the file adds
    bool withComments = true;  // false for .csv and .xls: accessory texts are kept
    // The rights: changing kits needs "Change DBase", adding kits or
    // accessories "Add DBase".
    bool mayChange = true;
    bool mayAdd = true;
    // One question before anything is written, with the counts; true goes on.
    std::function<bool(const KitImportCounts&)> confirm;
};

KitImportResult importKitsWorkbook(const vx::office::Workbook& book, vx::db::Database& catalog,
                                   const KitImportOptions& options);
// Reads the file (by its contents) and imports it. Throws OfficeError for an
// unreadable file.
KitImportResult Command_import_from_xls_Click(vx::common::OfficeContext& office, vx::db::Database& catalog,
                                              const QString& path, KitImportOptions options);

}  // namespace vx::catalogue::kits
