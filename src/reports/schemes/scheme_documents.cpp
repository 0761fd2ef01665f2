/*
 * Writes the scheme documents of a module: the full scheme, the brief scheme or the description of
 * its objects. SchemeDocument loads the templates in open, and writeModule then bundles document,
 * pictures, texts and module into a SchemePage and hands it to the printer for the document kind.
 * The printers draw the module on a hidden form, insert the picture into a table cell and put the
 * text beside or below it. They switch the host's view mode while drawing and set it back on
 * success as well as on a caught error. appendEnd or leaveAsWritten closes the work, and both fill
 * the path. Gen_Report drives these steps for many modules, writeModuleScheme for one.
 */
#include "reports/schemes/scheme_documents.h"

#include "common/FotoF.h"
#include "common/key_value_text.h"
#include "common/message_log.h"
#include "common/office/office_output.h"
#include "common/val_num.h"
#include "model/working_table.h"
#include "platform/db/database.h"
#include "platform/office/document.h"
#include "platform/vb/vb_number.h"
#include "reports/pictures/doc_pictures.h"
#include "reports/schemes/text_chars.h"

#include <stdexcept>

namespace vx::reports {

namespace scheme_detail {

// An inch has 25.4 mm and 72 points, so 20 points are about 7.06 mm. Margins and column widths
// below are given in points and stored in mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

QString n(qint64 v)
{
    return QString::number(v);
}

// FotoF sized to the module: height x DrawScale + 1500, width x DrawScale + 1200 twips.
void sizeFoto(SchemePage& p)
{
    // The fixed part is added after scaling, so it does not grow with the module: height 1000 at
    // scale 3 gives 4500 twips, width 1200 gives 4800.
    p.foto.setHeight(int(vb::Round(p.module.height * p.module.DrawScale + 1500)));
    p.foto.setWidth(int(vb::Round(p.module.width * p.module.DrawScale + 1200)));
}

// The form is sized anew before each drawing, so the next InsertPicInDoc with kPictureFormSource
// must come after this call and before another one. The callers pass 0 and 0 for a plain drawing,
// or 5 and an element's id to mark that element.
void drawOnFoto(SchemePage& p, int markWidth, int32_t markId)
{
    sizeFoto(p);
    p.host.drawModule(p.foto, markWidth, markId);
}

// A table after the module's first: a paragraph of one blank before it.
std::shared_ptr<office::DocTable> extraTable(SchemePage& p, int rows, int columns)
{
    p.doc.insertText(QStringLiteral(" "));
    return p.doc.appendTable(rows, columns);
}

// Takes the column before the row, while InsertPicInDoc takes the row before the column. The
// blinds show it: picture at 0, 1 and text at 1, 1 are the two cells of the same column.
void cell(office::DocTable& t, int column, int row, const QString& text)
{
    common::DocTableCellText(t, column, row, text);
}

QString withoutOneTrailingLf(QString text)
{
    // One line feed goes at most: a text ending in two keeps the first of them.
    if (text.endsWith(kLf))
        text.chop(1);
    return text;
}

// The objects description's text forms: a double tab becomes seven blanks,
// any other tab goes.
QString tabsAsBlanks(QString text)
{
    // The pairs must be replaced before single tabs are removed, or no pair would be left. Three
    // tabs in a row become seven blanks, the odd one being dropped.
    text.replace(QStringLiteral("\t\t"), QStringLiteral("       "));
    text.remove(kTab);
    return text;
}

QString noTabs(QString text)
{
    text.remove(kTab);
    return text;
}

// Gives four lines: change date, production start, production period and the module's comment. The
// labels are language texts taken by number.
QString datesRow(SchemePage& p)
{
    const SchemeModuleInfo& m = p.module;
    return p.text(279) + QStringLiteral(": ") + m.moddate + kLf + p.text(352) + QStringLiteral(": ") +
           m.Modul_StartMakeDate + kLf + p.text(353) + QStringLiteral(": ") + m.Modul_MakePeriod + p.text(354) + kLf +
           m.comment;
}

QString headLine(SchemePage& p)
{
    // The client's name is tested without its outer blanks but written as it stands; a name of
    // blanks alone adds no dash.
    const SchemeModuleInfo& m = p.module;
    const QString head = p.text(218) + n(m.offerId) + QStringLiteral("  ") + p.text(219) + n(m.modulId) +
                         QStringLiteral("  ") + p.text(237) + n(m.Modul_Count);
    return m.Client_name.trimmed().isEmpty() ? head : head + QStringLiteral("  -  ") + m.Client_name;
}

// The sills table and the table of the net and blind pictures; returns the
// number of tables made.
int addOnTables(SchemePage& p, const QString& sillList, const QString& mosquitoList, const QString& blindList,
                const QString& netName, const QString& blindName)
{
    int made = 0;
    // Sills get a table of their own, with the text in the second row.
    if (!sillList.trimmed().isEmpty()) {
        ++made;
        auto t = extraTable(p, 2, 1);
        cell(*t, 0, 1, p.text(295) + kLf + sillList);
    }
    // Nets and blinds share a table: nets in the first column, blinds in the second, each with its
    // picture above its text. If one of them is missing, its column stays empty.
    if (!mosquitoList.isEmpty() || !blindList.isEmpty()) {
        ++made;
        auto t = extraTable(p, 2, 3);
        if (!mosquitoList.isEmpty()) {
            // The view mode must be set before the drawing, since the picture shows what that mode
            // draws. It is not set back here; the calling printer does that.
            p.host.setViewMode(2);
            drawOnFoto(p, 0, 0);
            p.pictures.InsertPicInDoc(*t, 0, 0, 5000, kPictureFormSource, netName, true);
            cell(*t, 0, 1, p.text(301) + kLf + mosquitoList);
        }
        if (!blindList.isEmpty()) {
            p.host.setViewMode(1);
            drawOnFoto(p, 0, 0);
            p.pictures.InsertPicInDoc(*t, 0, 1, 5000, kPictureFormSource, blindName, true);
            cell(*t, 1, 1, p.text(296) + kLf + blindList);
        }
    }
    // Between 0 and 2, which the scheme adds to its table count.
    return made;
}

void logFailure(SchemePage& p, const char* name, const QString& description)
{
    if (p.logError)
        p.logError(errorLine(QLatin1String(name), description));
}

// The scheme and the brief scheme: one table for the module, then its
// hardware, sills and picture tables.
bool schemeOfModule(SchemePage& p, int32_t& TableNo, DescriptionKind kind)
{
    const bool brief = kind == DescriptionKind::Brief;
    const char* name = brief ? "Print_SchemaBrief" : "Print_Schema2";
    const SchemeModuleInfo& m = p.module;
    // Without a module there is nothing to write, which counts as success and leaves the table
    // number alone.
    if (m.modulId < 1 || m.offerId < 1)
        return true;
    // The user's view mode, put back at both exits below, as the drawings change it on the host
    // itself.
    const int16_t savedView = p.host.ViewMode();
    try {
        // Counts the tables after the module's first. Two hardware blocks, a sill table and a
        // picture table make 4, so TableNo goes from 1 to 5, and Gen_Report adds 1 for the first
        // table before the next module.
        int k = 0;
        QString head = headLine(p);
        if (brief)
            head += kLf + p.text(279) + QStringLiteral(": ") + m.offerModdate;
        p.doc.insertText(head);

        // The full scheme shows the construction layer; the brief one the
        // layer the user looks at.
        if (!brief)
            p.host.setViewMode(0);
        drawOnFoto(p, 0, 0);
        // One column with six rows: picture, dates, frames, beams, cells, accessories. A part that
        // is missing leaves its row empty, so the others keep their places; the brief scheme
        // leaves out the accessories.
        auto table = p.doc.appendTable(6, 1);
        p.pictures.InsertPicInDoc(*table, 0, 0, 16000, kPictureFormSource, n(TableNo) + n(m.offerId) + n(m.modulId),
                                  true);
        cell(*table, 0, 1, datesRow(p));

        bool headingWritten = false;
        // The callbacks hold the local variables by reference, so the sink must not outlive this
        // function.
        DescriptionSink sink;
        sink.hardwareFound = [&](const HardwareBlock& b) {
            // The heading for the hardware is written before the first block, and not at all for a
            // module without hardware.
            if (!headingWritten) {
                p.doc.insertText(p.text(265));
                headingWritten = true;
            }
            // The strip must be drawn before InsertPicInDoc below, which takes its picture from it
            // through kStripSource.
            p.pictures.DrawOpenString(b.hardware.OpeningString, 0);
            ++k;
            auto t = extraTable(p, 2, 1);
            p.pictures.InsertPicInDoc(*t, 0, 0, 9000, kStripSource, n(TableNo) + u'H' + n(b.elementId), false);
            cell(*t, 0, 1, brief ? withoutOneTrailingLf(b.hardware.Text) : b.hardware.Text);
        };
        sink.framesDone = [&](const ElementDescriptions& d) {
            if (d.hasFrames)
                cell(*table, 0, 2, d.framesText);
        };
        sink.beamsDone = [&](const ElementDescriptions& d) { cell(*table, 0, 3, d.beamsText); };
        const ElementDescriptions d =
            describeElements(p.construction, m.offerId, m.modulId, p.texts, p.text, kind, sink);
        // The texts still missing are filled in from the finished result. The table was added long
        // before, so this works although hardware tables now follow it in the document.
        if (d.hasCells)
            cell(*table, 0, 4, d.cellsText);
        if (!brief)
            cell(*table, 0, 5, d.accessoriesText);
        // The letter after the table number tells the net's picture name from the blind's: with
        // table 1 they are "1M" and "1B", in the brief scheme "1m" and "1b".
        k += addOnTables(p, d.sillList, d.mosquitoList, d.blindList, n(TableNo) + (brief ? u'm' : u'M'),
                         n(TableNo) + (brief ? u'b' : u'B'));
        p.host.setViewMode(savedView);
        p.doc.appendPageBreak();
        // Reached only when the whole module was written; after an exception the caller's number
        // is unchanged.
        TableNo += k;
        return true;
    } catch (const std::exception& e) {
        p.host.setViewMode(savedView);
        logFailure(p, name, QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace scheme_detail

using namespace scheme_detail;

// The full scheme draws in view mode 0 and includes the accessories.
bool Print_Schema2(SchemePage& page, int32_t& TableNo)
{
    return schemeOfModule(page, TableNo, DescriptionKind::Scheme);
}

// The brief scheme adds the offer's change date to the head line, draws in the view mode found and
// trims the last line feed of hardware texts.
bool Print_SchemaBrief(SchemePage& page, int32_t& TableNo)
{
    return schemeOfModule(page, TableNo, DescriptionKind::Brief);
}

// Goes over the elements four times: frames without a relation, beams, frames with a relation,
// plain cells. Each described element takes the next row of one table, its picture on the left and
// its text on the right. TableNo comes by value, so this document does not advance the caller's
// number beyond what the caller adds itself.
bool Print_SchemaObjects(SchemePage& p, int32_t TableNo)
{
    using namespace describe;
    const SchemeModuleInfo& m = p.module;
    if (m.modulId < 1 || m.offerId < 1)
        return true;
    const int16_t savedView = p.host.ViewMode();
    try {
        p.doc.insertText(headLine(p) + kLf + p.text(279) + QStringLiteral(": ") + m.offerModdate + kLf + p.text(352) +
                         QStringLiteral(": ") + m.Modul_StartMakeDate + kLf + p.text(353) + QStringLiteral(": ") +
                         m.Modul_MakePeriod + p.text(354));

        const QList<const model::Element*> rows = typOrder(p.construction);
        int counted = 0;
        for (const model::Element* e : rows) {
            const int16_t s = e->subtyp;
            // The table is made before the passes, so its rows are estimated from the subtypes. A
            // beam that is counted here but skipped later for its blank Up_prof leaves a spare row
            // at the bottom.
            if ((s >= 0 && s <= 7) || s == 12 || (s >= 21 && s <= 26))
                ++counted;
        }
        // These margins belong to the whole document, so they replace those taken from the start
        // template.
        p.doc.margins.rightMm = 20 * kMmPerPoint;
        p.doc.margins.leftMm = 40 * kMmPerPoint;
        p.doc.margins.topMm = 40 * kMmPerPoint;
        // The extra row is for the accessories text after the last element.
        auto main = p.doc.appendTable(counted + 1, 2);
        // About 70.6 mm for the picture and 119.9 mm for the text.
        main->columnWidthsMm = {200 * kMmPerPoint, 340 * kMmPerPoint};

        auto key = [&](int32_t id) { return ElementTexts::elementKey(m.offerId, m.modulId, id); };
        int row = 0;
        // Runs on through all four passes and goes into the picture names. It is not the row
        // number, as it also counts elements that get no row.
        int32_t i = 0;
        bool headingWritten = false;
        QString sills, nets, blinds;
        // Takes the picture from the form, so drawOnFoto for the same element must have run just
        // before. Picture and text share the current row, which then moves on.
        auto described = [&](const model::Element& e, const QString& text) {
            p.pictures.InsertPicInDoc(*main, int16_t(row), 0, 8000, kPictureFormSource, n(TableNo) + n(i) + n(e.Id),
                                      false);
            cell(*main, 1, row, text);
            ++row;
        };

        for (const model::Element* e : rows) {
            // Frames with a relation wait for the third pass, so no frame is described twice.
            if (e->Typ != model::TypFrame || e->Relation != 0)
                continue;
            ++i;
            drawOnFoto(p, 5, e->Id);
            const QString k = key(e->Id);
            described(*e, tabsAsBlanks(QStringLiteral("No: ") + n(e->Id) + kindName(p.text, e->subtyp) +
                                       size(e->realWidth()) + QStringLiteral("mm x ") + size(e->realHeight()) +
                                       QStringLiteral(" mm") + handleLine(p.text, e->Variables) + kLf +
                                       p.texts.GetObjectAsText(k)));
            // Hardware goes into tables of its own after the main one, while the main table goes
            // on being filled through its pointer.
            const HardwareText hw = p.texts.GetHardwareAsText(k, 0);
            if (!hw.Text.isEmpty()) {
                if (!headingWritten) {
                    p.doc.insertText(p.text(265));
                    headingWritten = true;
                }
                p.pictures.DrawOpenString(hw.OpeningString, 0);
                auto t = extraTable(p, 2, 1);
                p.pictures.InsertPicInDoc(*t, 0, 0, 9000, kStripSource,
                                          QStringLiteral("As") + n(TableNo) + n(i) + n(e->Id), false);
                cell(*t, 0, 1, withoutOneTrailingLf(hw.Text));
            }
            // Nets are looked for on frames of a subtype other than SubFrame, sills on SubFrame
            // alone. A blank first entry, Mosquito00 or Sill00, means there is none. The texts are
            // collected here and written after the last pass.
            if (e->subtyp != model::SubFrame) {
                if (!common::VarGet(QStringLiteral("Mosquito00"), e->exNodes).trimmed().isEmpty())
                    nets += QStringLiteral("N ") + n(e->Id) + QStringLiteral(": ") +
                            p.texts.GetMosquitoAsText(k, true, false);
            } else if (!common::VarGet(QStringLiteral("Sill00"), e->exNodes).trimmed().isEmpty()) {
                sills += u'N' + n(e->Id) + QStringLiteral(": ") + p.texts.GetSill2AsText(k, true, false);
            }
        }

        for (const model::Element* e : rows) {
            if (e->Typ != model::TypBeam)
                continue;
            // Counted before the profile is tested, so a beam without one still uses up a number.
            ++i;
            if (e->Up_prof.trimmed().isEmpty())
                continue;
            drawOnFoto(p, 5, e->Id);
            QString position;
            const int16_t s = e->subtyp;
            // The subtype decides the axis on which the position is measured: x for 22, 25 and 26,
            // y for 21, 23 and 24. Others get no position.
            const bool alongX = s == 22 || s == 25 || s == 26;
            const bool alongY = s == 21 || s == 23 || s == 24;
            if (alongX || alongY) {
                // The middle between the beam's two ends on that axis, followed in brackets by the
                // distance to the frame's far side. Ends at 480 and 520 give 500, and with the
                // frame ending at 1200 the brackets hold 700.
                const double mid = alongX ? (e->Real_x_up + e->Real_x_down) / 2 : (e->Real_y_up + e->Real_y_down) / 2;
                position = p.text(242) + p.text(alongX ? 232 : 233) + size(mid);
                if (const model::Element* frame = frameOf(p.construction, *e))
                    position += u'(' + size((alongX ? frame->Real_x_down : frame->Real_y_down) - mid) +
                                QStringLiteral(")mm");
            }
            described(*e, noTabs(QStringLiteral("N ") + n(e->Id) + QStringLiteral("   ") + position + kLf +
                                 p.texts.GetObjectAsText(key(e->Id))));
        }

        for (const model::Element* e : rows) {
            // Here the number rises for each element of the module, not just for the frames
            // described.
            ++i;
            if (e->subtyp != model::SubFrame || e->Relation == 0)
                continue;
            drawOnFoto(p, 5, e->Id);
            described(*e, noTabs(QStringLiteral("No ") + n(e->Id) + QStringLiteral(": ") +
                                 relationText(p.text, e->Relation) + kLf + p.texts.GetObjectAsText(key(e->Id))));
        }

        for (const model::Element* e : rows) {
            if (e->Typ != model::TypCell)
                continue;
            ++i;
            // Other cells are counted but get no row.
            if (e->subtyp != model::SubCellPlain)
                continue;
            drawOnFoto(p, 5, e->Id);
            const QString k = key(e->Id);
            const double w = e->realWidth(), h = e->realHeight();
            QString text = QStringLiteral(" N ") + n(e->Id) + QStringLiteral("   ") + p.text(243) +
                           QStringLiteral("  ") + size(w) + QStringLiteral("mm x ") + size(h) + QStringLiteral(" mm");
            const QString fill = e->Fill.trimmed();
            // The glass is smaller than the cell by the distances kept in the element's variables:
            // a width of 800 with Dist_l_gl 30 gives 770. Without a filling the line is left out.
            if (!fill.isEmpty())
                text += kLf + p.text(236) + e->Fill + QStringLiteral(" - ") +
                        size(w - common::ValNum(common::VarGet(QStringLiteral("Dist_l_gl"), e->Variables))) +
                        QStringLiteral("mm x ") +
                        size(h - common::ValNum(common::VarGet(QStringLiteral("Dist_h_gl"), e->Variables))) +
                        QStringLiteral(" mm");
            // Tabs are removed at this point, so the glass pack and glass texts added below keep
            // theirs.
            text = noTabs(text + kLf + p.texts.GetObjectAsText(k));
            const QString pack = p.texts.GetGlassPackAsText(k, fill);
            if (!pack.isEmpty())
                text += p.text(345) + kLf + pack;
            p.pictures.InsertPicInDoc(*main, int16_t(row), 0, 8000, kPictureFormSource, n(TableNo) + n(i) + n(e->Id),
                                      false);
            cell(*main, 1, row, text + kLf + p.texts.GetGlassAsText(k, e->Id));
            ++row;
            if (blindListedAt(e->exNodes, e->Id))
                blinds += QStringLiteral("N ") + n(e->Id) + QStringLiteral(": ") + p.texts.GetBlindsAsText(k, true, false);
        }

        // The row after the last described element, wherever the passes ended.
        cell(*main, 1, row, ElementTexts::GetAccessoriesAsText());
        addOnTables(p, sills, nets, blinds, n(TableNo) + n(i), n(TableNo) + n(i));
        // Set back after the picture tables, which change the mode for nets and blinds.
        p.host.setViewMode(savedView);
        p.doc.appendPageBreak();
        return true;
    } catch (const std::exception& e) {
        p.host.setViewMode(savedView);
        logFailure(p, "Print_SchemaObjects", QString::fromUtf8(e.what()));
    }
    return false;
}

// --- the document -----------------------------------------------------------

SchemeDocument::SchemeDocument(SchemeHost& host, SchemeServices services)
    : m_host(host), m_services(std::move(services)), m_foto(std::make_unique<common::FotoF>()),
      m_pictures(std::make_unique<DocPictures>(*m_foto, m_services.log))
{
}

// Defined here, where the form and picture types behind the owning pointers are complete.
SchemeDocument::~SchemeDocument() = default;

// Null before open has succeeded and whenever the document is no longer open.
const office::Document* SchemeDocument::document() const
{
    return m_doc && m_doc->isOpen() ? m_doc->document.get() : nullptr;
}

// Both templates are read before the new document is made, so a failure leaves an earlier document
// and end template in place but clears the path. Failure means no office output or a template
// whose reading throws; one that loads as nothing is simply left out.
bool SchemeDocument::open()
{
    m_path.clear();
    auto log = [this](const QString& t) {
        if (m_services.logError)
            m_services.logError(t);
    };
    if (!m_services.office) {
        log(QStringLiteral("The scheme document was not written: no office output"));
        return false;
    }
    // The end template is read now too: a damaged one must refuse the
    // document before the run changes anything, not after its last module.
    std::optional<office::Document> start, end;
    for (const auto& [name, into] : {std::pair{QStringLiteral("Scheme"), &start},
                                     std::pair{QStringLiteral("SchemeEnd"), &end}}) {
        try {
            *into = common::LoadDocumentTemplate(*m_services.office, name);
        } catch (const std::exception& e) {
            log(QStringLiteral("The template ") + name + QStringLiteral(" of the Config folder cannot be read - ") +
                QString::fromUtf8(e.what()));
            return false;
        }
    }
    // Set to null when there is no end template, so that one from an earlier open is not appended.
    m_end = end ? std::make_unique<office::Document>(std::move(*end)) : nullptr;
    m_doc = std::make_unique<common::OfficeDocument>(common::NewOfficeDocument());
    if (start) {
        m_doc->document->margins = start->margins;
        m_doc->document->insertDocumentAtStart(*start);
    }
    return true;
}

// Returns false without an open document. The sources, texts and page are built anew for each
// module, so nothing of the previous module is carried over.
bool SchemeDocument::writeModule(int16_t documentKind, int32_t& SchemeTableNo)
{
    if (!m_doc || !m_doc->isOpen())
        return false;
    const model::Construction* c = m_host.construction();
    const SchemeModuleInfo info = m_host.moduleInfo();
    if (!c)
        return info.offerId < 1 || info.modulId < 1;  // no module: nothing to write
    ElementTextSources s;
    s.workDb = m_services.workDb;
    s.glazingDb = m_services.glazingDb;
    const int16_t count = info.Modul_Count;
    // The key is ignored: the texts made here concern this one module, whose count is the answer.
    s.moduleCount = [count](const QString&) { return count; };
    s.langText = m_services.langText;
    s.logError = m_services.logError;
    SchemeHost* host = &m_host;
    s.glassGeometry = [host](int32_t id) { return host->glassGeometry(id); };
    const ElementTexts texts(s);
    auto langText = m_services.langText;
    // The page mostly holds references, so the texts and the module info declared above must live
    // until the printer returns.
    SchemePage page{*m_doc->document, *m_pictures, *m_foto, m_host, texts, *c, info,
                    [langText](int number) {
                        // Labels are looked up under the form "Print_Rep"; without a language
                        // source they are empty and the document is written without them.
                        return langText ? langText(QStringLiteral("Print_Rep"), number) : QString();
                    },
                    m_services.logError};
    // A kind other than 2 or 3 gives the full scheme.
    switch (documentKind) {
    case 2:
        return Print_SchemaObjects(page, SchemeTableNo);
    case 3:
        return Print_SchemaBrief(page, SchemeTableNo);
    default:
        return Print_Schema2(page, SchemeTableNo);
    }
}

// The end part goes in before the document is left to the user, and a missing end template skips
// just that step.
void SchemeDocument::appendEnd()
{
    if (!m_doc || !m_doc->isOpen() || !m_services.office)
        return;
    if (m_end)
        m_doc->document->insertDocumentBeforeLastParagraph(*m_end);
    leaveAsWritten();
}

void SchemeDocument::leaveAsWritten()
{
    if (!m_doc || !m_doc->isOpen() || !m_services.office)
        return;
    try {
        // Uses baseName, so the caller must have set it by now. The path is filled only if this
        // succeeds; an error is logged and leaves it empty.
        m_path = common::LeaveDocumentOpen(*m_services.office, *m_doc, baseName);
    } catch (const std::exception& e) {
        m_path.clear();
        if (m_services.logError)
            m_services.logError(QStringLiteral("The scheme document was not written: ") + QString::fromUtf8(e.what()));
    }
}

QString schemeBaseName(int16_t documentKind, int32_t offerId, int32_t modulId)
{
    QString name = documentKind == 3   ? QStringLiteral("Brief_scheme")
                   : documentKind == 2 ? QStringLiteral("Objects_description")
                                       : QStringLiteral("Scheme");
    // The module number is added only behind an offer number. Kind 3 with offer 12 and module 3
    // gives "Brief_scheme_12_3", with module 0 "Brief_scheme_12", and without an offer
    // "Brief_scheme".
    if (offerId > 0) {
        name += u'_' + QString::number(offerId);
        if (modulId > 0)
            name += u'_' + QString::number(modulId);
    }
    return name;
}

// The one-module run. beforeBody is called after the templates were read, so a damaged template
// stops the run before the caller's preparation; if beforeBody returns false, nothing is written
// and the path is empty.
QString writeModuleScheme(SchemeHost& host, const SchemeServices& services, int16_t documentKind,
                          const std::function<bool()>& beforeBody)
{
    SchemeDocument doc(host, services);
    const SchemeModuleInfo info = host.moduleInfo();
    doc.baseName = schemeBaseName(documentKind, info.offerId, info.modulId);
    if (!doc.open())
        return QString();
    if (beforeBody && !beforeBody())
        return QString();
    int32_t tableNo = 1;
    // The document is finished whatever this returns, so a path tells that a document was left,
    // not that the module's text is complete.
    doc.writeModule(documentKind, tableNo);
    doc.appendEnd();
    return doc.path();
}

}  // namespace vx::reports
