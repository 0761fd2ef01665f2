#pragma once
// A demo offer for tests that store, open, copy or report modules: the
// geometry tests' two-wing window, a framed module with shaped corners, a
// module carrying add-ons (a sill on its frame, a net over a wing group, a
// blind over two cells, kits on the wings) and a bare root cell in a second
// offer. Every module has a full record with distinct values, so a field
// lost or swapped on the way shows. Header only: the tests that use it link
// the model and geometry libraries themselves.

#include "geometry/geometry_fixtures.h"
#include "model/module_record.h"
#include "model/working_table.h"

#include <QList>

namespace vx::test {

struct DemoModule {
    model::ModuleRecord record;  // Offerta_id, Modul_id, size and Id_Counter match the rows
    model::Construction construction;
};

struct DemoOffer {
    model::OfferRecord offer;
    model::OfferPriceScheme scheme;
    QList<DemoModule> modules;  // all of offer record.Offerta_id unless said otherwise
};

// Record values that differ from field to field and from module to module.
inline model::ModuleRecord demoRecord(int32_t offerId, int32_t modulId, const model::Construction& c, int seed)
{
    using model::RecordValue;
    model::ModuleRecord r;
    double d = seed + 0.25;
    int16_t small = int16_t(seed);
    int text = 0;
    for (const auto* table : {&model::moduleRecordColumns(), &model::moduleRecordKeys()}) {
        for (const auto& f : *table) {
            switch (f.type) {
            case RecordValue::Int16:
            case RecordValue::LeadingInt16:
            case RecordValue::KeyInt16:
                f.set(r, QVariant::fromValue(int16_t(++small % 3)));
                break;
            case RecordValue::Double:
            case RecordValue::NumberOrZero:
            case RecordValue::KeyDouble:
                f.set(r, d);
                d += 0.5;
                break;
            case RecordValue::Text:
            case RecordValue::KeyText:
                f.set(r, QStringLiteral("%1 %2/%3").arg(QString::fromLatin1(f.name)).arg(modulId).arg(++text));
                break;
            default:
                break;
            }
        }
    }
    r.Offerta_id = offerId;
    r.Modul_id = modulId;
    const model::Element& root = c.at(1);
    r.shape.width = int32_t(root.Real_x_down);
    r.shape.height = int32_t(root.Real_y_down);
    for (auto& k : r.shape.corners)
        k.corner_typ = model::CornerSquare;
    r.Id_Counter = c.IdCounter;
    r.Modul_Count = int16_t(seed);
    r.crdate = QStringLiteral("0%1.03.2026 09:15:00").arg(seed);
    r.moddate.clear();
    r.lock_flag = 0;
    r.Draw_Dimensions = int16_t(seed % 3);
    return r;
}

// Frame 2 with a sill, mullion at 900, a two-wing group in the right field
// carrying one net over both wings and a kit on each wing, and a transom in
// the left field whose two cells share one blind.
inline model::Construction addOnModule()
{
    using namespace model;
    Construction c;
    c.newModule(2400, 1500, QStringLiteral("4-16-4"));
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F60(PVC/RAL9016)"));
    c.at(frame).exNodes = QStringLiteral(
        "\r\nSill00=S200(RAL9016)\r\nSill_dist00=200\r\nSill_Direction00=1\r\nSill_Show00=0\r\n"
        "Sill00_X1=0\r\nSill00_X2=2400\r\nSill00_Y1=1500\r\nSill00_Y2=1500\r\nSill00_Lenght=2400\r\n");
    const int32_t mullion = splitCell(c, frame + 1, true, 900, QStringLiteral("M80"));
    const int32_t left = mullion + 1, right = mullion + 2;
    const int32_t transom = splitCell(c, left, false, 700, QStringLiteral("M80"));
    const QString selection = QStringLiteral("(%1)(%2)").arg(transom + 1).arg(transom + 2);
    for (int32_t cell : {transom + 1, transom + 2}) {
        c.at(cell).Fill = QStringLiteral("4-16-4");
        c.at(cell).exNodes = QStringLiteral("\r\nBlindS00=BL-25\r\nBlindS00AccColor=WHITE\r\nBlindS00SelStr=") +
                             selection + QStringLiteral("\r\nBlindS00CrC=0;10;0;0\r\n");
    }
    const int32_t first = placeWingGroup(c, right, 2, SubWingDoubleFirst, 1, QStringLiteral("W70"));
    const int32_t wing1 = first + 1, wing2 = first + 4;
    c.at(wing1).exNodes = QStringLiteral("\r\nMosquito00=NET-1\r\nMosquito00AccColor=GREY\r\nMosquito00Max=") +
                          QString::number(wing2) + QStringLiteral("\r\nMosquito00CrC=5;5;0;0\r\n");
    c.at(wing1).accessories = QStringLiteral("KIT-TT-1200");
    c.at(wing2).accessories = QStringLiteral("KIT-T-1200");
    c.at(wing1 + 1).Fill = c.at(wing2 + 1).Fill = QStringLiteral("4-16-4");
    c.at(wing1).Open_dir_left = QStringLiteral("TT");
    return c;
}

// A frame with a mullion, an arced upper-right corner and a cut lower-left
// one, texts with commas and line ends in its rows.
inline model::Construction shapedModule()
{
    using namespace model;
    Construction c;
    c.newModule(1200, 1000, QStringLiteral("4-16-4"));
    const int32_t frame = placeFrame(c, 1, SubFrame, QStringLiteral("F60(PVC/RAL9016)"));
    splitCell(c, frame + 1, true, 600, QStringLiteral("M80"));
    c.at(frame).corner[UpRight] = {1, QStringLiteral("C"), 2, 0, 0, 200, 0, 1000, 0, 1200, 200, 0, 1.57};
    c.at(frame).corner[DownLeft] = {2, QString(), 1, 0, 0, 0, 850, 0, 850, 150, 1000, 0.785, 0};
    c.at(1).corner[UpRight].command = 2;
    c.at(1).corner[DownLeft].command = 1;
    c.at(frame).Variables = QStringLiteral("Pl=3,5\r\nnote=a, b");
    c.at(frame).Operations = QStringLiteral("drill;12\r\nmill;3");
    return c;
}

inline DemoOffer demoOffer()
{
    DemoOffer o;
    o.offer.Client_name = QStringLiteral("Demo client");
    o.offer.Offerta_cr_year = 2026;
    o.offer.Offerta_cr_month = 3;
    o.offer.Offerta_cr_day = 2;
    o.offer.Add_money = 120.5;
    o.offer.Comment_add_money = QStringLiteral("delivery");
    o.offer.comment = QStringLiteral("three windows");
    o.offer.Formula = QStringLiteral("Retail");
    o.offer.Offerta_Earnest = 300;
    o.offer.Offerta_PriceCorrPr = -2.5;
    o.offer.Offerta_OutAditionalAccessories = 1;
    o.scheme.Name = QStringLiteral("Retail");
    o.scheme.Note = QStringLiteral("spring list");
    pricing::Price_Scheme_Category* groups[6] = {&o.scheme.Const, &o.scheme.Glaz, &o.scheme.Hardware,
                                                 &o.scheme.Blind, &o.scheme.Mosq, &o.scheme.Sill};
    for (int g = 0; g < 6; ++g) {
        auto& v = *groups[g];
        v.Mat = QStringLiteral("L*%1").arg(g + 1);
        v.Profit = QStringLiteral("%1").arg(10 + g);
        v.Tax = 20;
        v.Total = 100.0 * (g + 1);
        if (g != 0 && g != 2)  // only glazing, blinds, nets and sills price items by their own formulas
            v.OwnTotal = 10.5 * (g + 1);
    }

    const int32_t offerId = 41;
    const model::Construction constructions[3] = {twoWingWindowWithMullion(), shapedModule(), addOnModule()};
    for (int i = 0; i < 3; ++i) {
        DemoModule m{demoRecord(offerId, i + 1, constructions[i], i + 1), constructions[i]};
        o.modules.append(m);
    }
    // The shaped module's record carries its corners.
    auto& shaped = o.modules[1].record.shape;
    shaped.corners[model::UpRight] = {model::CornerArc, 200, 0, 200, 200, 1000, 200, 0, 0.5};
    shaped.corners[model::DownLeft] = {model::CornerCut, 0, 850, 150, 150, 0, 0, -1, 0.785};
    return o;
}

// A second offer with one new module: only its root cell.
inline DemoModule bareModule(int32_t offerId = 42, int32_t modulId = 1)
{
    model::Construction c;
    c.newModule(900, 600, QString());
    return DemoModule{demoRecord(offerId, modulId, c, 7), c};
}

}  // namespace vx::test
