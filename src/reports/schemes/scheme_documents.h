#pragma once
// The scheme documents of a module: the scheme (Print_Schema2), the brief
// scheme (Print_SchemaBrief) and the objects description
// (Print_SchemaObjects), written into a document between the Scheme and
// SchemeEnd templates, one module after another.
//
// One behaviour for .docx and .odt: every module ends with a page break,
// every table but a module's first is preceded by a paragraph of one blank.

#include "reports/schemes/element_descriptions.h"
#include "reports/schemes/element_texts.h"
#include "reports/schemes/gen_report.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::common {
class FotoF;
class MessageLog;
struct OfficeContext;
struct OfficeDocument;
}
namespace vx::db {
class Database;
}
namespace vx::model {
class Construction;
}
namespace vx::office {
class Document;
}

namespace vx::reports {

class DocPictures;

// The open module's and offer's values the documents print.
struct SchemeModuleInfo {
    int32_t offerId = 0, modulId = 0;
    int16_t Modul_Count = 0;
    QString Client_name, offerModdate;
    QString comment, moddate, Modul_StartMakeDate, Modul_MakePeriod;
    double width = 0, height = 0;  // ModulSize, mm
    double DrawScale = 1;
};

// What the documents need of the workstation: the open module and its
// drawing. The shell implements it over the drawing window; tests fake it.
class SchemeHost {
public:
    virtual ~SchemeHost() = default;
    // The open module's construction, recalculated; null when none is open.
    virtual const model::Construction* construction() = 0;
    virtual SchemeModuleInfo moduleInfo() = 0;
    virtual int16_t ViewMode() const = 0;
    virtual void setViewMode(int16_t mode) = 0;
    // Visu_modul(1, black, 12, markWidth, markId) on the picture form, which
    // the caller has sized; false when nothing was drawn (logged there).
    virtual bool drawModule(common::FotoF& foto, int markWidth, int32_t markId) = 0;
    // Calc_Glass_Poligon and Fill_Glazing_Geometry of a cell of the open module.
    virtual geometry::GeometryInfo glassGeometry(int32_t cellId) = 0;
};

struct SchemeServices {
    common::OfficeContext* office = nullptr;  // templates, reports folder, kind
    db::Database* workDb = nullptr;
    db::Database* glazingDb = nullptr;
    db::Database* offersDb = nullptr;
    std::function<QString(const QString& form, int number)> langText;
    // LogMessage(text, "", 0, true).
    std::function<void(const QString& text)> logError;
    common::MessageLog* log = nullptr;  // where the pictures log; may be null
};

// What one module's document procedure writes with.
struct SchemePage {
    office::Document& doc;
    DocPictures& pictures;
    common::FotoF& foto;
    SchemeHost& host;
    const ElementTexts& texts;
    const model::Construction& construction;
    SchemeModuleInfo module;
    PrintRepText text;
    std::function<void(const QString&)> logError;
};

// TableNo: the module table's number; the scheme and brief scheme add the
// extra tables they made, the objects description leaves it. False: the
// module's text ended at an error (logged, the document keeps what was
// written, TableNo unchanged).
bool Print_Schema2(SchemePage& page, int32_t& TableNo);
bool Print_SchemaBrief(SchemePage& page, int32_t& TableNo);
bool Print_SchemaObjects(SchemePage& page, int32_t TableNo);

// The document of Gen_Report's kind 4 and of the module commands: opened
// from the Scheme template, one module per writeModule, the SchemeEnd
// template appended and the file left for the user by appendEnd (after a
// failed run, by leaveAsWritten, without the end template).
class SchemeDocument : public SchemeDocumentWriter {
public:
    SchemeDocument(SchemeHost& host, SchemeServices services);
    ~SchemeDocument() override;

    // Reads both templates; false when either is damaged (a message names
    // it): no document.
    bool open() override;
    bool writeModule(int16_t documentKind, int32_t& SchemeTableNo) override;
    void appendEnd() override;
    void leaveAsWritten() override;

    // The document as written so far (null before open()).
    const office::Document* document() const;
    // The finished file after appendEnd (empty when it could not be written).
    QString path() const { return m_path; }
    // The file name's stem ("Scheme" unless set).
    QString baseName = QStringLiteral("Scheme");

private:
    SchemeHost& m_host;
    SchemeServices m_services;
    std::unique_ptr<common::FotoF> m_foto;
    std::unique_ptr<DocPictures> m_pictures;
    std::unique_ptr<common::OfficeDocument> m_doc;
    std::unique_ptr<office::Document> m_end;  // SchemeEnd, when the Config folder has it
    QString m_path;
};

// The file name's stem of a scheme document: its kind (0 scheme, 3 brief,
// 2 objects description), then the offer and the module when given, so
// that the files of different kinds and offers are told apart by name.
QString schemeBaseName(int16_t documentKind, int32_t offerId = 0, int32_t modulId = 0);

// The three module commands' document: the open module alone, as table 1.
// documentKind: 0 scheme, 3 brief, 2 objects description. beforeBody runs
// once the templates were read, before the module is written (the module's
// pricing); false from it writes nothing. Returns the file, empty when
// nothing was written (logged).
QString writeModuleScheme(SchemeHost& host, const SchemeServices& services, int16_t documentKind,
                          const std::function<bool()>& beforeBody = {});

}  // namespace vx::reports
