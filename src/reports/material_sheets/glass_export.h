#pragma once
// The glass-cutting export: the panes of the glass sheet written for the
// cutting program that the per-user setting ExportGlasses names, as one
// .asc, .csv, .tc3 or .imp file or as numbered .txt files of at most 29
// lines per glass, each file announced in the message log.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::reports {

class SheetWriterHost;

// One glass layer of Report7 (a11 = 1), not grouped.
struct GlassPane {
    QString s0, s1, s3, s8;
    QVariant a2, a7, a8;  // count, width, height; Null when missing
    double a9 = 0;        // 1 irregular
    double a14 = 0;       // offer id
};

enum class GlassOrder { IrregularWidthGlass, GlassIrregularWidth, GlassWidthHeight };
// Throws db::DbError.
QList<GlassPane> readGlassPanes(db::Database& workDb, GlassOrder order);

// Clean_File_Name: each of / \ : * ? " < > | made one blank.
QString Clean_File_Name(const QString& text);

// The texts of each format, as lines (each line is written with CR LF).
// Machine formats that split on "," (.csv, .txt) and the fixed-width .asc
// write numbers with "."; .tc3 and .imp with the user's separator. A pane
// without count, width or height, or a number too wide for its .asc field,
// throws std::runtime_error naming the pane: no zero pane reaches a cutter.
QStringList glassAscLines(const QList<GlassPane>& panes, const QString& title, const QDate& today);
QStringList glassCsvLines(const QList<GlassPane>& panes);
struct GlassTxtFile {
    QString suffix;      // Clean_File_Name(".<glass>.<k>")
    QStringList lines;   // 1 to 29
};
QList<GlassTxtFile> glassTxtFiles(const QList<GlassPane>& panes);
QStringList glassTc3Lines(const QList<GlassPane>& panes, QChar decimalSeparator);
// clients: Client_name by Offerta_id. Its lines are ";"-separated fields:
// the texts (glass id and name, client, position) go in as autoLineField
// makes them, each value so changed added to changed once.
QStringList glassImpLines(const QList<GlassPane>& panes, const QHash<qint64, QString>& clients,
                          QChar decimalSeparator, QStringList& changed);

struct GlassExportResult {
    bool ok = true;        // false: the failure was logged, files written before stay
    QStringList written;   // full paths, in writing order
    QStringList removed;   // older numbered .txt files of the selection
};

// The export step of the glass sheet: reads ExportGlasses and "Optimizations
// Path", writes the chosen format under the selection's name and logs
// notice 5003 (Print_Rep 250 and the path) for each file; for the .imp file
// a second notice (Print_Rep 452) lists the texts whose ";" or line breaks
// were replaced.
GlassExportResult exportGlasses(db::Database& workDb, db::Database* offersDb, const QString& ReportTitle,
                                const QDate& today, const std::function<QString(int)>& printRep,
                                SheetWriterHost& host);

}  // namespace vx::reports
