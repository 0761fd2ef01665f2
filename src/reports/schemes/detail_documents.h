#pragma once
// The documents the Generate reports window writes after its run from the
// report tables of every selected module: the irregular glazing (each
// irregular glass beside its module's picture, the glass in red) and the
// blind and mosquito-net details.

#include "reports/run/report_run.h"
#include "reports/schemes/scheme_documents.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace vx::reports {

// The irregular glazing opens the modules its glasses belong to.
class IrregularGlazingHost : public SchemeHost {
public:
    // False when the module could not be opened (logged there).
    virtual bool Modul_open(int32_t offerId, int32_t modulId) = 0;
    // The user's construction, kept before the first module opens and put
    // back afterwards, whatever happened.
    virtual void keepUserModule() = 0;
    virtual void putBackUserModule() = 0;
    virtual void blockInput(bool blocked) = 0;
};

struct DetailDocumentResult {
    enum class Status {
        Written,   // the document is in path
        Nothing,   // no row for it: no document, as the report tables say
        Failed,    // logged; path holds what was written, when anything was
    } status = Status::Failed;
    QString path;
    int rows = 0;
};

// reportTitle: the selection whose bill of materials the tables hold.
DetailDocumentResult Print_IrregularGlazing(IrregularGlazingHost& host, const SchemeServices& services,
                                            const QString& reportTitle);
DetailDocumentResult Print_BlindsDetails(const SchemeServices& services, const QString& reportTitle);
DetailDocumentResult Print_MosquitoDetails(const SchemeServices& services, const QString& reportTitle);

// The Modul_Count of the module a key ("offer/module/element") names, from
// Modul_propertis; 0 when there is no such module.
std::function<int16_t(const QString& key)> moduleCountOfKey(db::Database* offersDb);

// The Generate window's documents by the names of their boxes:
// "CheckIrGlazing", "CheckBlindsDetails", "CheckMosquitoDetails".
using ReportDocumentWriter = std::function<WriterResult(ReportRun& run)>;
QList<QPair<QString, ReportDocumentWriter>> schemeReportDocuments(IrregularGlazingHost& host,
                                                                  SchemeServices services);

}  // namespace vx::reports
