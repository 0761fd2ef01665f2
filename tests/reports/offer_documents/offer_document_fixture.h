/*
 * Carries a document test from its rows to its checks. A test adds offers, modules, costs and
 * templates first, then calls run or compare, which set the file kind, build a fresh context and
 * pass it on with the host. The calls made come back as strings in the host, the log lines in the
 * fixture and the document in the result, which the free functions at the end take apart. Host and
 * log lines live as long as the fixture, so a second run adds to what the first one left.
 */
#pragma once
// An offers database with small offers, a program that answers and records
// what a document run asks of it, and the written documents read back by
// python-docx and odfpy.

#include "common/key_value_text.h"
#include "common/office/office_output.h"
#include "common/office/office_templates.h"
#include "formula/price_scheme.h"
#include "model/storage_fixtures.h"
#include "platform/office/document_io.h"
#include "reports/offer_documents/offer_document.h"
#include "support/independent_reader.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <gtest/gtest.h>
#include <stdexcept>

namespace offer_document_test {

using namespace vx;
using reports::OfferDocumentResult;
using reports::SaveAnswer;
using DocStatus = reports::OfferDocumentResult::Status;

// The calls are kept as plain strings and compared as lists, so their wording and order are what
// the tests check. openModul ties them together: the bill of materials, the information and the
// picture follow the module opened last, so a step taken for the wrong module shows.
class RecordingHost : public reports::OfferDocumentHost {
public:
    int32_t offerId = 7;
    int32_t modulId = 1;
    QString client = QStringLiteral("Client Ltd");
    SaveAnswer answer = SaveAnswer::No;
    // Differs from the modes 0, 1 and 2 that the writers draw in, so a mode that was not put back
    // is noticed.
    int viewMode = 3;
    bool inputBlocked = false;
    int failOpeningAt = 0;  // the n-th Modul_open throws (1-based); 0 never
    QMap<int32_t, reports::Modul_Ext_Info> infos;
    QStringList calls;
    QStringList questions;
    int32_t openModul = 0;
    QList<int> viewModesDrawn;

    int32_t CurOfferId() const override { return offerId; }
    int32_t CurModulId() const override { return modulId; }
    QString Client_name() const override { return client; }
    SaveAnswer askSave(const QString& question) override
    {
        questions << question;
        return answer;
    }
    void mnu_Modul_Save_Click() override { calls << QStringLiteral("save"); }
    void keepUserModule() override { calls << QStringLiteral("keep"); }
    void putBackUserModule() override
    {
        calls << QStringLiteral("putBack");
        openModul = modulId;
    }
    void blockInput(bool blocked) override
    {
        inputBlocked = blocked;
        calls << (blocked ? QStringLiteral("block") : QStringLiteral("unblock"));
    }
    int ViewMode() const override { return viewMode; }
    void setViewMode(int mode) override { viewMode = mode; }
    bool Modul_open(int32_t offer, int32_t modul) override
    {
        // The count comes from the recorded calls, so clearing calls also restarts it. With
        // failOpeningAt = 2 and open 7/1 in the list, n is 2: open 7/2 is recorded, then the throw
        // leaves openModul at 1.
        const int n = int(calls.filter(QStringLiteral("open ")).size()) + 1;
        calls << QStringLiteral("open %1/%2").arg(offer).arg(modul);
        if (n == failOpeningAt)
            throw std::runtime_error("the module cannot be read");
        openModul = modul;
        return true;
    }
    bool drawPicture(int penWidth, int mode) override
    {
        calls << QStringLiteral("draw %1 %2 view %3").arg(penWidth).arg(mode).arg(viewMode);
        viewModesDrawn << viewMode;
        return true;
    }
    // Puts a real picture in the cell, so that picturesIn and the read-back files can count it. A
    // maxSize of 4300 gives 43 and 21.5, the 2 to 1 shape of the 8 by 4 image. It goes before the
    // first paragraph's items, so the cell must already have a paragraph.
    void InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize, const QString& namePart,
                        bool fit) override
    {
        calls << QStringLiteral("picture %1,%2 %3 %4%5").arg(row).arg(col).arg(maxSize).arg(namePart)
                     .arg(fit ? QStringLiteral(" fit") : QString());
        office::ParagraphItem it;
        it.kind = office::ParagraphItem::Picture;
        it.picture = {pngOf(openModul), maxSize / 100.0, maxSize / 200.0};
        auto& items = table.cell(row, col).front().items;
        items.insert(items.begin(), it);
    }
    bool fillReportTables() override
    {
        calls << QStringLiteral("bom %1").arg(openModul);
        return true;
    }
    reports::Modul_Ext_Info ModuleExtendedInfo(double) override
    {
        calls << QStringLiteral("info %1").arg(openModul);
        return infos.value(openModul);
    }
    void processEvents() override {}

    // The hue follows the module number: 40 for module 1, 80 for module 2. Module 10 comes back to
    // 400 % 360 = 40, so only modules 1 to 9 all differ from one another.
    static QByteArray pngOf(int32_t modul)
    {
        QImage img(8, 4, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((modul * 40) % 360, 200, 200));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return png;
    }
};

struct OfferDocFixture : test::StorageFixture {
    common::OfficeContext office;
    RecordingHost host;

    // Both folders lie in the fixture's own directory. Config starts empty; a test that wants a
    // template puts it there before the run.
    OfferDocFixture()
    {
        office.programFolder = dir.filePath(QStringLiteral("Program"));
        office.reportsFolder = dir.filePath(QStringLiteral("Reports"));
        QDir().mkpath(office.reportsFolder);
        QDir().mkpath(office.programFolder + QStringLiteral("/Config"));
        office.openResults = false;
    }

    // Construction from the profiles, glass from the glass packs, insect
    // screens from the accessories: each group's total is its column.
    static pricing::Price_Scheme scheme()
    {
        // With 80, 20 and 10 in the three columns, the groups come to 80 + 20 + 10 = 110 for one
        // piece, before costs and correction.
        pricing::Price_Scheme s;
        s.Name = QStringLiteral("Test");
        s.Const.Mat = QStringLiteral("PR");
        s.Glaz.Mat = QStringLiteral("G");
        s.Mosq.Mat = QStringLiteral("ACC");
        return s;
    }

    void addOffer(int32_t id, double correction = 0, const QString& comment = QStringLiteral("Second floor"),
                  const pricing::Price_Scheme& sch = scheme())
    {
        auto pairs = pricing::offerCopyPairs(sch);
        pairs.emplace_back(QStringLiteral("Offerta_PriceCorrPr"), correction);
        offers->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Client_name, comment, moddate, "
                                       "Variables) VALUES (?, ?, ?, ?, ?)"),
                        {id, QStringLiteral("Stored client"), comment, QStringLiteral("05.03.2026"),
                         common::VarSetAll(pairs, QString())});
    }

    struct Module {
        int32_t id = 1;
        int count = 1;
        double pr = 80, g = 20, acc = 0;
        QVariant comment = QString();
        QString variables;
        QString statinfo = QStringLiteral("Stored description");
        int x = 1200, y = 1500;
        double m2Open = 1.5, m2Fix = 0.3;
    };
    // The values are bound by position, so their order must follow the column list; pr, g and acc
    // end in the three price columns that scheme() draws on.
    void addModule(int32_t offer, const Module& m)
    {
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (Offerta_id, Modul_id, Modul_Count, X_Dim, Y_Dim, "
                                       "m2_open, m2_fix, comment, Base_profiles_price, Gl_packed_price, "
                                       "Accessories_price, Variables, statinfo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?)"),
                        {offer, m.id, m.count, m.x, m.y, m.m2Open, m.m2Fix, m.comment, m.pr, m.g, m.acc, m.variables,
                         m.statinfo});
    }
    // A cost with module number 0 belongs to the offer as a whole and is shown in the closing
    // block, not in a module's cell.
    void addCost(int32_t offer, int32_t modul, const QString& id, double price)
    {
        offers->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, Price) VALUES (?, ?, ?, ?)"),
                        {offer, modul, id, price});
    }

    // A template of the Config folder in the kind's format, from its source text.
    void addTemplate(const QString& name, const QString& source, int16_t kind)
    {
        const office::Document d = common::documentFromSource(source, name);
        office::saveDocument(d, office.programFolder + QStringLiteral("/Config/") + name +
                                    (kind ? QStringLiteral(".docx") : QStringLiteral(".odt")));
    }

    reports::OfferDocumentContext context()
    {
        reports::OfferDocumentContext c(*offers, office);
        // Print_Rep texts come out as their number, such as [188], so the tests do not hang on a
        // language. Other forms give an empty text, which is why a logged unknown word stands
        // there without its sentences.
        c.langText = [](const QString& form, int n) {
            return form == QLatin1String("Print_Rep") ? QStringLiteral("[%1]").arg(n) : QString();
        };
        c.CurrencyText = QStringLiteral("EUR");
        c.log = [this](const model::LogLine& l) { lines << l; };
        return c;
    }

    using Writer = OfferDocumentResult (*)(reports::OfferDocumentContext&, reports::OfferDocumentHost&, bool);
    OfferDocumentResult run(Writer w, bool details, int16_t kind = 1)
    {
        office.CurOfficeKind = kind;
        reports::OfferDocumentContext c = context();
        return w(c, host, details);
    }
    // Print_CompareOffers takes a list of offers, such as 7;8, where the writers take a flag, so
    // it cannot go through run.
    OfferDocumentResult compare(const QString& selection, int16_t kind = 1)
    {
        office.CurOfficeKind = kind;
        reports::OfferDocumentContext c = context();
        return reports::Print_CompareOffers(c, host, selection);
    }

    QStringList reportFiles() const { return QDir(office.reportsFolder).entryList(QDir::Files); }
    QStringList logTexts() const
    {
        QStringList out;
        for (const model::LogLine& l : lines)
            out << QStringLiteral("%1|%2").arg(l.code).arg(l.text);
        return out;
    }
};

// The only table of a document.
inline const office::DocTable& tableOf(const OfferDocumentResult& r)
{
    // The result must hold a document. The reference points into that document, so the result has
    // to stay alive while the table is used.
    for (const office::DocBlock& b : r.document->blocks())
        if (const auto* t = std::get_if<std::shared_ptr<office::DocTable>>(&b))
            return **t;
    throw std::runtime_error("no table");
}

// Number of pictures in a cell.
inline int picturesIn(const office::DocTable& t, int row, int col)
{
    int n = 0;
    for (const office::Paragraph& p : t.cell(row, col))
        for (const office::ParagraphItem& it : p.items)
            n += it.kind == office::ParagraphItem::Picture;
    return n;
}

// The paragraphs outside tables, with "<table>" where the table stands.
inline QStringList outline(const office::Document& d)
{
    QStringList out;
    for (const office::DocBlock& b : d.blocks()) {
        if (const auto* p = std::get_if<office::Paragraph>(&b))
            out << p->text();
        else
            out << QStringLiteral("<table>");
    }
    return out;
}

inline QJsonObject readBack(const QString& path)
{
    QString error;
    const QJsonObject dump = test::independentDump(
        path.endsWith(QLatin1String(".docx")) ? test::kDocxDump : test::kOdtDump, path, &error);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure the
    // caller still gets the empty object and goes on with it.
    EXPECT_FALSE(dump.isEmpty()) << error.toStdString();
    return dump;
}

inline QStringList strings(const QJsonArray& a)
{
    QStringList out;
    // A value that is not a string turns into an empty one, so the positions in the list are kept.
    for (const QJsonValue& v : a)
        out << v.toString();
    return out;
}

}  // namespace offer_document_test
