/*
 * Turns rows of the report tables into office documents and returns a status, a path and a row
 * count. The blind and mosquito-net lists share one routine that builds a single text, while the
 * irregular glazing fills a table with a picture and a description per glass and opens modules in
 * the host as it goes. Standard exceptions raised while rows are read or written are caught,
 * logged through the services and turned into a Failed status. The last function wraps the three
 * writers so that a report run can call them by name.
 */
#include "reports/schemes/detail_documents.h"

#include "common/FotoF.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/document.h"
#include "platform/vb/vb_number.h"
#include "reports/pictures/doc_pictures.h"
#include "reports/schemes/text_chars.h"

#include <QHash>
#include <memory>
#include <stdexcept>

namespace vx::reports {

namespace detail_docs {

// One point is 1/72 inch and one inch is 25.4 mm, so the margins of 20 and 60 points below become
// about 7.06 mm and 21.17 mm.
constexpr double kPointMm = 25.4 / 72.0;

// The new-document step: a blank document; the Word margins for both kinds.
common::OfficeDocument newDetailDocument()
{
    common::OfficeDocument doc = common::NewOfficeDocument();
    doc.document->margins.rightMm = 20 * kPointMm;
    doc.document->margins.leftMm = 60 * kPointMm;
    doc.document->margins.topMm = 60 * kPointMm;
    return doc;
}

// The text callback is optional. Without it each numbered text is empty and the document is still
// written.
QString printRep(const SchemeServices& s, int number)
{
    return s.langText ? s.langText(QStringLiteral("Print_Rep"), number) : QString();
}

void logError(const SchemeServices& s, const QString& text)
{
    if (s.logError)
        s.logError(text);
}

// Saves what was written for the user; the path, or empty (logged).
QString leaveOpen(const SchemeServices& s, const common::OfficeDocument& doc, const QString& name)
{
    // A failed save becomes an empty path, which the callers report as Failed. Catching it here
    // matters to Print_IrregularGlazing, which calls this outside its own try blocks.
    try {
        return common::LeaveDocumentOpen(*s.office, doc, name);
    } catch (const std::exception& e) {
        logError(s, errorLine(name, QString::fromUtf8(e.what())));
    }
    return QString();
}

// Shared body of the two text lists: blinds picks the text getter, and name serves both as the
// document name and as the label of its log lines.
DetailDocumentResult addOnDetails(const SchemeServices& s, const QString& reportTitle, const char* name,
                                  const QString& table, int titleNumber, bool blinds)
{
    DetailDocumentResult r;
    const QString procedure = QLatin1String(name);
    std::unique_ptr<common::OfficeDocument> doc;
    try {
        if (!s.workDb || !s.office)
            throw std::runtime_error("no work database or office output");
        // The table name comes from this file only.
        auto rs = s.workDb->openRecordset(QStringLiteral("SELECT s3 FROM ") + table + QStringLiteral(" ORDER BY s0, s3"),
                                          db::RecordsetType::Snapshot);
        // The empty table is detected before a document is created, so a run without rows leaves
        // no blank document behind.
        if (rs->eof()) {
            r.status = DetailDocumentResult::Status::Nothing;
            return r;
        }
        doc = std::make_unique<common::OfficeDocument>(newDetailDocument());
        ElementTextSources src;
        src.workDb = s.workDb;
        src.glazingDb = s.glazingDb;
        // The lookup keeps its cache for as long as src and texts use it, so many rows of one
        // module cost one query for its count.
        src.moduleCount = moduleCountOfKey(s.offersDb);
        src.langText = s.langText;
        src.logError = s.logError;
        const ElementTexts texts(src);
        QString body;
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = rs->value(0).toString();
            body += QStringLiteral("\r\n") +
                    (blinds ? texts.GetBlindsAsText(key, true, true) : texts.GetMosquitoAsText(key, true, true));
            ++r.rows;
        }
        // The body is complete before anything is inserted. An exception while the rows are read
        // skips both this and the save, so path stays empty although rows may already be above
        // zero.
        common::DocInsertText(*doc, printRep(s, titleNumber) + QStringLiteral("  ") + reportTitle +
                                        QStringLiteral(" ") + kLf + kLf + body,
                              0);
        r.path = leaveOpen(s, *doc, procedure);
        r.status = r.path.isEmpty() ? DetailDocumentResult::Status::Failed : DetailDocumentResult::Status::Written;
    } catch (const std::exception& e) {
        logError(s, errorLine(procedure, QString::fromUtf8(e.what())));
        r.status = DetailDocumentResult::Status::Failed;
    }
    return r;
}

// Only the status is carried over; the path and the row count stop here.
WriterResult asWriterResult(const DetailDocumentResult& r)
{
    WriterResult w;
    w.status = r.status == DetailDocumentResult::Status::Failed    ? WriterResult::Status::Failed
               : r.status == DetailDocumentResult::Status::Nothing ? WriterResult::Status::Nothing
                                                                   : WriterResult::Status::Written;
    return w;
}

}  // namespace detail_docs

using namespace detail_docs;

// The returned function keeps the raw database pointer, so the database must outlive it. The cache
// sits behind a shared pointer, so copies of the function share one set of counts.
std::function<int16_t(const QString& key)> moduleCountOfKey(db::Database* offersDb)
{
    auto cache = std::make_shared<QHash<QString, int16_t>>();
    return [offersDb, cache](const QString& key) -> int16_t {
        // The cache key is the first two parts: "12/3/7" and "12/3/9" both give "12/3", and the
        // second call is answered without a query.
        const QString module = key.section(u'/', 0, 1);
        if (auto it = cache->constFind(module); it != cache->cend())
            return *it;
        // Without a database the count is 0, and that 0 is cached like any other result.
        int16_t count = 0;
        if (offersDb) {
            const QVariant v = offersDb->scalar(
                QStringLiteral("SELECT Modul_Count FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                {vb::CLng(common::ValNum(key.section(u'/', 0, 0))), vb::CLng(common::ValNum(key.section(u'/', 1, 1)))});
            count = vb::CInt(common::ValNum(v));
        }
        cache->insert(module, count);
        return count;
    };
}

// Reads the glasses first, then opens, draws and describes them one by one, and finally restores
// the user's module and saves. The host is changed only once there is at least one glass to write.
DetailDocumentResult Print_IrregularGlazing(IrregularGlazingHost& host, const SchemeServices& s,
                                            const QString& reportTitle)
{
    DetailDocumentResult r;
    // A module with positive ids must be open, since it is what gets put back at the end.
    // Otherwise the result keeps its initial Failed status.
    const SchemeModuleInfo user = host.moduleInfo();
    if (user.modulId < 1 || user.offerId < 1) {
        logError(s, printRep(s, 189));
        return r;
    }
    struct Glass {
        QString s0, s3;
        QVariant sa2;
    };
    // The rows are copied into a list so that the table size is known in advance and the recordset
    // is closed before the host opens other modules.
    QList<Glass> glasses;
    try {
        if (!s.workDb || !s.office)
            throw std::runtime_error("no work database or office output");
        // Rows with the same s0 and s3 merge into one glass with their a2 added up: quantities 1
        // and 2 give one table row with 3.
        auto rs = s.workDb->openRecordset(
            QStringLiteral("SELECT s0, s3, SUM(a2) AS sa2 FROM Report3 WHERE a9 = 1 GROUP BY s0, s3 ORDER BY s0, s3"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            glasses.append({rs->value(0).toString(), rs->value(1).toString(), rs->value(2)});
    } catch (const std::exception& e) {
        logError(s, errorLine(QStringLiteral("Print_IrregularGlazing"), QString::fromUtf8(e.what())));
        return r;
    }
    if (glasses.isEmpty()) {
        r.status = DetailDocumentResult::Status::Nothing;
        return r;
    }

    common::OfficeDocument doc = newDetailDocument();
    common::FotoF foto;
    DocPictures pictures(foto, s.log);
    bool failed = false;
    host.blockInput(true);
    host.keepUserModule();
    try {
        common::DocInsertText(doc, printRep(s, 245) + QStringLiteral("  ") + reportTitle + QStringLiteral(" ") + kLf, 0);
        auto table = doc.document->appendTable(int(glasses.size()), 2);
        // Zero matches no module with positive ids, so the first such glass opens its module.
        int32_t lastOffer = 0, lastModul = 0;
        for (int i = 0; i < glasses.size(); ++i) {
            const Glass& g = glasses[i];
            const QStringList parts = g.s3.split(u'/');
            // A key such as "12/3" stops the loop here. The table rows filled so far stay in the
            // document, which is still saved below.
            if (parts.size() < 3)
                throw std::runtime_error("the glass key \"" + g.s3.toStdString() + "\" names no element");
            const int32_t offerId = vb::CLng(common::ValNum(parts[0]));
            const int32_t modulId = vb::CLng(common::ValNum(parts[1]));
            const int32_t elementId = vb::CLng(common::ValNum(parts.mid(2).join(u'/')));
            // Consecutive glasses of one module share a single opening. The list is sorted by s0
            // before s3, so a module can come up again later and is then reopened.
            if (offerId != lastOffer || modulId != lastModul) {
                if (!host.Modul_open(offerId, modulId))
                    throw std::runtime_error(QStringLiteral("the module %1/%2 could not be opened")
                                                 .arg(offerId)
                                                 .arg(modulId)
                                                 .toStdString());
                lastOffer = offerId;
                lastModul = modulId;
            }
            // Read again for each glass, because the host now holds the glass's module and not the
            // one described by user.
            const SchemeModuleInfo m = host.moduleInfo();
            foto.Cls();
            // The surface is sized to the scaled module plus a fixed allowance before drawing:
            // height 2000 at scale 2 gives 5500, and width 1000 gives 3200.
            foto.setHeight(int(vb::Round(m.height * m.DrawScale + 1500)));
            foto.setWidth(int(vb::Round(m.width * m.DrawScale + 1200)));
            host.drawModule(foto, 5, elementId);
            const geometry::GeometryInfo geo = host.glassGeometry(elementId);
            QString text = printRep(s, 246) + QStringLiteral(" ") + g.s0 + QStringLiteral(";    ") + g.s3 + kLf;
            // The quantity line appears only for more than one piece.
            if (common::ValNum(g.sa2) > 1)
                text += printRep(s, 51) + QStringLiteral(": ") + vb::Str(common::ValNum(g.sa2)) + kLf;
            text += kLf + printRep(s, 247) + kLf + QStringLiteral("L = ") + vb::Str(vb::Round(geo.L)) +
                    QStringLiteral(" mm ") + kLf + QStringLiteral("H = ") + vb::Str(vb::Round(geo.H)) +
                    QStringLiteral(" mm ") + kLf + geo.Text;
            common::DocTableCellText(*table, 1, i, text);
            pictures.InsertPicInDoc(*table, int16_t(i), 0, 8000, kPictureFormSource, QString::number(i), false);
            ++r.rows;
        }
    } catch (const std::exception& e) {
        // The error is remembered instead of returned, because the restore, the unblocking and the
        // save below must still run.
        failed = true;
        logError(s, errorLine(QStringLiteral("Print_IrregularGlazing"), QString::fromUtf8(e.what())));
    }
    // The user's construction comes back however the run ended.
    try {
        // It has its own try block so that a failed restore still reaches the unblocking and the
        // save.
        host.putBackUserModule();
    } catch (const std::exception& e) {
        failed = true;
        logError(s, errorLine(QStringLiteral("Print_IrregularGlazing"), QString::fromUtf8(e.what())));
    }
    host.blockInput(false);
    // The document is saved even after an error, so a Failed result can still carry the path of a
    // partly filled document.
    r.path = leaveOpen(s, doc, QStringLiteral("Print_IrregularGlazing"));
    r.status = failed || r.path.isEmpty() ? DetailDocumentResult::Status::Failed
                                          : DetailDocumentResult::Status::Written;
    return r;
}

DetailDocumentResult Print_BlindsDetails(const SchemeServices& services, const QString& reportTitle)
{
    return addOnDetails(services, reportTitle, "Print_BlindsDetails", QStringLiteral("Report11"), 299, true);
}

DetailDocumentResult Print_MosquitoDetails(const SchemeServices& services, const QString& reportTitle)
{
    return addOnDetails(services, reportTitle, "Print_MosquitoDetails", QStringLiteral("Report13"), 304, false);
}

// The services are copied into each writer, but the host is held by pointer and must outlive the
// returned list.
QList<QPair<QString, ReportDocumentWriter>> schemeReportDocuments(IrregularGlazingHost& host, SchemeServices services)
{
    IrregularGlazingHost* h = &host;
    return {
        {QStringLiteral("CheckIrGlazing"),
         [h, services](ReportRun& run) { return asWriterResult(Print_IrregularGlazing(*h, services, run.ReportTitle)); }},
        {QStringLiteral("CheckBlindsDetails"),
         [services](ReportRun& run) { return asWriterResult(Print_BlindsDetails(services, run.ReportTitle)); }},
        {QStringLiteral("CheckMosquitoDetails"),
         [services](ReportRun& run) { return asWriterResult(Print_MosquitoDetails(services, run.ReportTitle)); }},
    };
}

}  // namespace vx::reports
