#pragma once
// The Urban operations file: per piece with machining operations, the
// file, profile and piece lines and one line per operation from the
// catalogue's OperationsUrban, every number with ".".

#include "production/plans/urban_labels.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::production {

struct BomRow;

class UrbanOperations {
public:
    // Reads OperationsUrban once (table order). Throws db::DbError.
    explicit UrbanOperations(db::Database* catalog);

    // The block of one piece, or empty. Operation lines whose number or
    // position is not above 0 go to leftOut ("1-H" and fields 1 to 3); a
    // short operation line or an empty number cell of a matching row is
    // refused (ExportRefusal). An operation that OperationsUrban holds no row
    // of the profile and number for goes to withoutParameters ("profile,
    // operation n").
    QString UrbanPieceOperations(const Cut_Piece& piece, const QString& jobName, int64_t barcode, const BomRow* row,
                                 const QString& context, QStringList* leftOut,
                                 QStringList* withoutParameters = nullptr) const;

private:
    struct Row {
        QString profile;
        double operation = 0;
        QVariantList cells;  // the columns of a line, in line order
        QString t2;
        QVariant P4, P5;
    };
    std::vector<Row> m_rows;
};

// The operations text as the file holds it: one final CR LF taken off.
QString urbanOperationsText(const QString& blocks);

}  // namespace vx::production
