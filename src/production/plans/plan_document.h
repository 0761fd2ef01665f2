#pragma once
// The cutting plan document: title, bars needed per profile and length, a
// two-column table with one cell per bar in saw-tag groups, and the
// remnants over 300 mm. Written through the office layer and left open for
// the user (.docx or .odt by the office kind).

#include "production/plans/plan_context.h"

#include <QString>
#include <optional>

namespace vx::office {
class Document;
}
namespace vx::common {
struct OfficeContext;
}

namespace vx::production {

// The document of a mode (2: Report0, paired; else Report); nullopt when the
// table has no bar. Throws db::DbError or office::OfficeError.
std::optional<office::Document> planDocument(const PlanContext& ctx, int mode);

struct PlanDocumentResult {
    PlanStatus status = PlanStatus::Nothing;
    QString path;  // the file left open
};

// Print_OfertaOOficeTab: the document of the mode, saved to the reports
// folder and opened. A failure is logged ("The cutting plan document was not written: ...").
PlanDocumentResult Print_OfertaOOficeTab(const PlanContext& ctx, common::OfficeContext& office, int mode);

// The piece lines of a bar's piece text: position words for the side digit
// before each ")", no blanks between the pieces (a position keeps its own),
// " mm " after the length, one line per piece.
QString planPieceLines(const QString& m0, const QStringList& positionWords);

}  // namespace vx::production
