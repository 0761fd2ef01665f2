#pragma once
// The copy of a Jet database (.mdb) of the system's earlier versions into a
// temporary SQLite file of this system's database layer, for the conversion
// to take from there as from any older database.
//
// The copy is faithful: every table and column of the Jet file, each column
// in the layer's type for its Jet type, texts with the layer's case-blind
// keys. Of indexes it has the ones the kind's structure source declares,
// where the copy has their columns (a version below 8 takes the tables the
// version-6 source declares from there). The kind and version are read from
// Propertis rows 1 and 2 of the copy.
//
// Only the four shared kinds (catalogue, offers, glazing, store) are read;
// a Jet file without Propertis or with a marker of no shared kind is refused
// as foreign. The source is only read, nothing is written beside it, and on
// any failure the temporary copy is removed.

#include "platform/mdb/jet_reader.h"

#include <QString>

#include <stdexcept>

namespace vx::converter {

struct JetCopy {
    QString path;      // the temporary SQLite file; the caller removes it
    QString kind;      // "catalog", "offers", "glasses" or "store"
    QString marker;    // Propertis row 1 as it stands
    double version = 0;  // Propertis row 2
    int format = 3;    // 3: Jet 3, 4: Jet 4
};

// Why there is no copy. The text names the source and says whether it is
// damaged or foreign (no Jet database, no database of the system, or one the
// system never made: .accdb, encrypted, password-protected).
class JetImportError : public std::runtime_error {
public:
    JetImportError(const QString& text, bool damaged)
        : std::runtime_error(text.toStdString()), m_text(text), m_damaged(damaged) {}
    QString text() const { return m_text; }
    bool damaged() const { return m_damaged; }

private:
    QString m_text;
    bool m_damaged;
};

struct JetImportOptions {
    vx::mdb::JetReaderOptions reader;
    QString tempFolder;  // empty: the system's temporary folder
};

// Copies the Jet database at source; throws JetImportError.
JetCopy copyJetDatabase(const QString& source, const JetImportOptions& options = {});

}  // namespace vx::converter
