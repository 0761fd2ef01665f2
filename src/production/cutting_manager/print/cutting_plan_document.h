#pragma once
// The cutting plan document (Print_OPtOOficeTab) of the plan chooser and of
// the cutting manager: an opening text, a two-column table with a cell per
// bar, a closing text; written through the office layer and left open.

#include <QString>
#include <QStringList>

#include <optional>

namespace vx::office {
class Document;
}
namespace vx::common {
struct OfficeContext;
}

namespace vx::production {

class CuttingManagerHost;

struct CuttingPlanDocInput {
    bool chooser = true;    // the chooser's cells (language texts, short pieces) or the manager's
    QString planPath;
    QString title;          // the chooser's Text1 or the manager's Text2
    QString text8, text9;   // opening and closing texts of the window's form
    QString text10, text11; // the chooser's rest and stick labels
};

// Rewrites each piece of a piece text to its length, angles and origin
// ("1200mm/45/45(12/3/456/Left); "). A piece not read whole is written from
// what was read, and its reader's error line goes to *pieceErrors.
QString ShortPiecesText(const QString& piecesText, QStringList* pieceErrors = nullptr);

// The document; nullopt and *error (naming plan and line) when the plan
// cannot be read or a bar line is short. The error lines of pieces not read
// whole go to *pieceErrors.
std::optional<vx::office::Document> cuttingPlanDocument(const CuttingPlanDocInput& in, const QString& codePage,
                                                        QString* error, QStringList* pieceErrors = nullptr);

// Builds the document, saves it to the reports folder and opens it. Failures
// are logged ("Printing the cutting plan failed: ..."): false. office null: logged too.
bool Print_OPtOOficeTab(CuttingManagerHost& host, vx::common::OfficeContext* office, const CuttingPlanDocInput& in,
                        QString* path = nullptr);

}  // namespace vx::production
