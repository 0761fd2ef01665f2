#pragma once
// The store database's tables as typed rows: stock items (nomen), remnant
// pieces (razb_col) and the goods-in and goods-out documents. Column order
// is that of data/structures/store.txt: nomen rows are inserted by position
// and the store exchange copies documents by position.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::store {

enum class DocKind { In, Out };

// The names by which the twin document tables differ.
struct DocTables {
    QString header;   // doc_in_h / doc_out_h
    QString lines;    // doc_in_list / doc_out_list
    QString number;   // doc_in_N / doc_out_N
    QString party;    // from / to
    QString flag;     // f_in_col / f_out_col
};
const DocTables& docTables(DocKind kind);

struct NomenRow {
    QString nom_N;
    QString Name;
    int16_t f_razb = 0;
    double col_all = 0;
    QString cod_m;
    int16_t del_flag = 0;
    QString Catalog;
    double Krit_Col = 0;
    QString comment;
    std::optional<int32_t> max_size = 6000;  // the bar length in mm; Null in an older store
    int32_t min_size = 300;
    QString Group;
    QString t1;
    QString t2;
    int32_t i1 = 0;
    int32_t i2 = 0;
};

struct RazbColRow {
    QString nom_N;
    double razm = 0;
    double Col = 0;
    int16_t del_flag = 0;
};

struct DocHeader {
    int32_t number = 0;
    QString Date;     // "dd.mm.yyyy"
    QString party;    // from / to
    int16_t flag = 0; // f_in_col / f_out_col
    QString comment;
    int16_t del_flag = 0;
    QString profil;
};

struct DocLine {
    int32_t number = 0;
    QString nom_N;
    double Col = 0;
    double razm = 0;
    QString cod_m;
    int16_t del_flag = 0;
    bool operator==(const DocLine&) const = default;
};

// The 16 values of a nomen row in the table's column order.
QVariantList nomenValues(const NomenRow& row);
// Inserts by position, as the writers of new items do. Throws DbError.
void insertNomen(db::Database& db, const NomenRow& row);
std::optional<NomenRow> readNomen(db::Database& db, const QString& nom_N);
QList<NomenRow> readAllNomen(db::Database& db);  // insertion order

// Remnant rows of an item in insertion order (the order the database
// returns them, which "the first row" of a pair refers to).
QList<RazbColRow> readRazbCol(db::Database& db, const QString& nom_N);

std::optional<DocHeader> readHeader(db::Database& db, DocKind kind, int32_t number);
QList<DocHeader> readHeaders(db::Database& db, DocKind kind);  // ascending number
// A document's lines in insertion order.
QList<DocLine> readLines(db::Database& db, DocKind kind, int32_t number);
void insertHeader(db::Database& db, DocKind kind, const DocHeader& h);
void insertLine(db::Database& db, DocKind kind, const DocLine& line);

// Document dates: "dd.mm.yyyy" exactly; readers take characters 1-2, 4-5
// and the last four. An invalid date or a text of another form gives an
// empty text / an invalid date.
QString storeDateText(const QDate& date);
QDate parseStoreDate(const QString& text);

}  // namespace vx::store
