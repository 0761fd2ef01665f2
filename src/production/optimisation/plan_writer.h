#pragma once
// Turns the bars the search chooses into rows of the plan table (Report in
// "x 1", Report0 in "x 2"): each piece counts off a row of the pieces table,
// the bar lists its pieces' texts and carries the last piece's saw tags.
// Bars are kept in memory and stored together, so a failure stores nothing.

#include "production/optimisation/bar_search.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::production {

// One entry of a bar's piece texts: 1234mm/45/90(A); or, for a pair,
// 1234mm/45/90(A)(B); each followed by two blanks. Fractions take the given
// decimal separator; an empty value gives nothing.
QString Piece_Text(int32_t length, const QVariant& A1, const QVariant& A2, const QString& first,
                   const QString* second, QChar decimalSeparator = u'.');

// A row of the plan table as the writer builds it.
struct OptimaPlanRow {
    QString s0;
    int32_t a0 = 0;   // rest after the last cut
    int32_t A1 = 0;   // pieces on the bar
    int32_t a3 = 0;   // bar length
    QString m0, m1, s14;
};

// "OptimMetalByProfiles" = 1: each bar is followed by a row for the
// reinforcement its pieces need. A piece row's side key (the first four
// fields of its s4) names the reinforcement row (its s3); only pieces rows
// with a18 = 0 are cut. barLength gives the reinforcement bar's length for
// the reinforcement code and the total length it must hold.
struct OptimaReinforcement {
    bool enabled = false;
    std::function<int32_t(const QString& code, double total)> barLength;
};

// The side key of a machining code: its first four "/" fields, or empty
// when it has fewer.
QString reinforcementKey(const QString& s4);

class OptimaPlanWriter : public OptimaBarSink {
public:
    OptimaPlanWriter(bool paired, int32_t bladeWidth, QChar decimalSeparator = u'.');
    void setReinforcement(OptimaReinforcement reinforcement) { m_reinforcement = std::move(reinforcement); }

    // Reads the profile's rows of the pieces table (by a0, then stored order)
    // and sets what is still to place from their counts (with reinforcement,
    // its rows to cut only). Throws db::DbError.
    void loadProfile(db::Database& work, const QString& code);
    // The rows the search reads, in the same order.
    std::vector<OptimaPieceRow> searchRows(const QString& code) const;
    // The pieces of a loaded profile that are on no bar written so far: the
    // counts still to place and the rows the search leaves out (length 0 or
    // below, a negative count), each as "code: length x count (position)".
    QStringList piecesLeftOff(const QString& code) const;

    void requestStop() { m_stop = true; }
    bool stopRequested() override { return m_stop; }
    // False, with nothing counted off, when a length has no row with pieces left.
    bool writeBar(const QString& profile, const OptimaBar& bar) override;
    void searchBudgetReached(const QString& profile) override { m_budgetProfiles << profile; }

    // The bar rows and the counts still to place, in one transaction: either
    // all of it is stored or none (false, error set).
    bool store(db::Database& work, QString* error);

    const std::vector<OptimaPlanRow>& rows() const { return m_rows; }
    int64_t scrap() const { return m_scrap; }
    const QStringList& errors() const { return m_errors; }
    const QStringList& budgetProfiles() const { return m_budgetProfiles; }

private:
    struct PieceRow {
        qint64 rowid = 0;
        int32_t room = -1;  // optimaPieceRoom of a0, as the search has it; -1 for no length
        double length = 0;  // a0 as stored
        QVariant A1, A2;
        QString s3, s4, s5, s6, s25;
        double a5 = 0;
        double a6 = 0;
        bool profilePiece = false;  // a19 = 1: gathered from a profile side
    };
    struct KeyRow {
        QString s0;
        double a0 = 0;
        QVariant A1, A2;
        QString s3, s4, s5, s6;
    };
    QString table() const;
    void loadKeyRows(db::Database& work);
    void addReinforcementRow(const std::vector<const KeyRow*>& found);

    bool m_paired;
    int32_t m_blade;
    QChar m_separator;
    bool m_stop = false;
    std::map<QString, std::vector<PieceRow>> m_pieces;  // the loaded profiles' rows
    OptimaReinforcement m_reinforcement;
    bool m_keyRowsLoaded = false;
    std::map<QString, KeyRow> m_keyRows;  // first row of each s3, for the side keys
    std::vector<OptimaPlanRow> m_rows;
    int64_t m_scrap = 0;
    QStringList m_errors;
    QStringList m_budgetProfiles;
};

}  // namespace vx::production
