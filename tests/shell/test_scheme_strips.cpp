// The kit strips of the scheme documents in the running workstation: each
// kit's wings shown by their opening pictures, in the module and offer
// scheme commands of both office kinds, as the written file holds them.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "platform/db/database.h"
#include "platform/office/document.h"
#include "platform/office/document_io.h"
#include "shell/module_storage_shell.h"
#include "standards/opening_pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <variant>

namespace vx::shell::test {
namespace {

// The strip of these picture numbers (0: the white ground alone) in a box
// of slotCount slots: 20 pixels a slot, two more, 25 pixels high.
QImage stripOf(const QList<int>& pictures, int slotCount)
{
    QImage img(20 * slotCount + 2, 25, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < pictures.size(); ++i) {
        p.drawImage(20 * i, 2, vx::standards::openingPicture(18));
        if (pictures[i] > 0)
            p.drawImage(20 * i, 2, vx::standards::openingPicture(pictures[i]));
    }
    return img;
}

struct CellPicture {
    QImage image;
    double widthMm, heightMm;
};

// The pictures of the document's table cells that are kit strips (the
// module and element pictures are far taller), in document order.
std::vector<CellPicture> stripsIn(const vx::office::Document& d)
{
    std::vector<CellPicture> out;
    for (const auto& b : d.blocks()) {
        const auto* t = std::get_if<std::shared_ptr<vx::office::DocTable>>(&b);
        if (!t)
            continue;
        for (int r = 0; r < (*t)->rows(); ++r)
            for (int c = 0; c < (*t)->columns(); ++c)
                for (const auto& p : (*t)->cell(r, c))
                    for (const auto& it : p.items) {
                        if (it.kind != vx::office::ParagraphItem::Picture)
                            continue;
                        QImage img = QImage::fromData(it.picture.png).convertToFormat(QImage::Format_ARGB32);
                        if (img.height() == 25)
                            out.push_back({img, it.picture.widthMm, it.picture.heightMm});
                    }
    }
    return out;
}

bool cellsHold(const vx::office::Document& d, const QString& text)
{
    for (const auto& b : d.blocks())
        if (const auto* t = std::get_if<std::shared_ptr<vx::office::DocTable>>(&b))
            for (int r = 0; r < (*t)->rows(); ++r)
                for (int c = 0; c < (*t)->columns(); ++c)
                    if ((*t)->cellText(r, c).contains(text))
                        return true;
    return false;
}

class SchemeStrips : public WorkstationFixture {
protected:
    // Module 1: two sashes on one kit, opening apart (4;2); module 2: the
    // window of 1273 x 1437 with a mullion at 611,5 and a sash either side
    // (6 each). The offer's strips go from two slots to one.
    void importOffer()
    {
        ASSERT_TRUE(importCommands(QByteArray(
            "[OFFER]\r\nOFFER=41\r\n"
            "[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
            "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\nDOWBLE_WINDOW(636;718;TT-2W-LR)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=2\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\n"
            "DEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\nV_BEAM(636;718;611,5)\r\n"
            "WINDOW(300;718;TT-1W)\r\nWINDOW(942;718;TT-1W)\r\nSAVE\r\n")));
    }
    void useOfficeKind(const char* kind)
    {
        setSetting(QStringLiteral("OfficeSelect"), QLatin1String(kind));
        restart();
    }
    // The document the last command handed to the desktop.
    QString documentSince(qsizetype before) const
    {
        for (qsizetype i = opener.opened.size(); i-- > before;) {
            const QString suffix = QFileInfo(opener.opened[i]).suffix();
            if (suffix == QLatin1String("docx") || suffix == QLatin1String("odt"))
                return opener.opened[i];
        }
        return {};
    }
};

TEST_F(SchemeStrips, EachKitShowsItsWingsOpeningsInBothOfficeKinds)
{
    const QStringList moduleMenu = {QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_print")};
    const QStringList offerMenu = {QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"),
                                   QStringLiteral("mnu_shemaN")};
    struct Case {
        int module;
        QStringList path;
        QList<QList<int>> strips;
    };
    const Case cases[] = {
        {2, moduleMenu + QStringList{QStringLiteral("mnu_Modul_print1")}, {{6}, {6}}},
        {2, moduleMenu + QStringList{QStringLiteral("mnu_modul_brief_scheme")}, {{6}, {6}}},
        {2, moduleMenu + QStringList{QStringLiteral("SchemeObjectsDescription")}, {{6}, {6}}},
        {1, moduleMenu + QStringList{QStringLiteral("SchemeObjectsDescription")}, {{4, 2}}},
        {2, offerMenu + QStringList{QStringLiteral("mnu_offer_exportScheme")}, {{4, 2}, {6}, {6}}},
        {2, offerMenu + QStringList{QStringLiteral("mnu_sheme_brief")}, {{4, 2}, {6}, {6}}},
        {2, offerMenu + QStringList{QStringLiteral("OfferSchemeObjectsDescription")}, {{4, 2}, {6}, {6}}},
    };
    for (const char* kind : {"1", "0"}) {
        useOfficeKind(kind);
        importOffer();
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("office kind %1, module %2, %3")
                             .arg(QLatin1String(kind)).arg(c.module).arg(c.path.last()).toStdString());
            ASSERT_TRUE(program->moduleStorage().openModule(41, c.module));
            settle();
            const qsizetype lines = logged().size();
            const qsizetype before = opener.opened.size();
            choose(c.path);
            const QString file = documentSince(before);
            ASSERT_FALSE(file.isEmpty()) << logged().join(u'\n').toStdString();
            const QStringList errors = loggedSince(lines).filter(QStringLiteral("Error"));
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

            const std::vector<CellPicture> strips = stripsIn(vx::office::loadDocument(file));
            ASSERT_EQ(strips.size(), size_t(c.strips.size()));
            for (size_t i = 0; i < strips.size(); ++i) {
                const int slotCount = int(c.strips[i].size());
                EXPECT_TRUE(strips[i].image == stripOf(c.strips[i], slotCount)) << "strip " << i;
                // 2.6 x the box's twips (300 a slot and 30), in hundredths of a millimetre.
                EXPECT_NEAR(strips[i].widthMm, 2.6 * (300 * slotCount + 30) / 100, 0.011) << "strip " << i;
                EXPECT_NEAR(strips[i].heightMm, 2.6 * 380 / 100, 0.011) << "strip " << i;
            }
        }
    }
}

// A wing whose stored opening names no picture: the strip keeps what was
// painted before the faulty item, the error is logged, and the kit's text
// still follows in the document.
TEST_F(SchemeStrips, AnOpeningThatIsNoPictureIsLoggedAndTheSchemeGoesOn)
{
    struct Case {
        const char* first;
        const char* second;
        QList<int> painted;
        bool error;
    };
    const Case cases[] = {
        {"", "2", {0}, true},
        {"19", "2", {0}, true},
        {"4", "19", {4, 0}, true},
        {"0", "2", {16, 2}, false},
        {"17", "18", {17, 18}, false},
        {"1,0", "3", {1, 3}, false},
    };
    for (const char* kind : {"1", "0"}) {
        useOfficeKind(kind);
        importOffer();
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("office kind %1, openings [%2] [%3]")
                             .arg(QLatin1String(kind), QLatin1String(c.first), QLatin1String(c.second))
                             .toStdString());
            ASSERT_TRUE(program->moduleStorage().openModule(41, 1));
            settle();
            ASSERT_TRUE(session().runner().run(QStringLiteral("Openings"), [&c](model::ConstructionEditor& ed) {
                bool first = true;
                for (auto& [id, e] : ed.construction().rows)
                    if (e.isWing()) {
                        e.Variables = common::VarSet(QStringLiteral("opening"),
                                                     QLatin1String(first ? c.first : c.second), e.Variables);
                        first = false;
                    }
            }));
            settle();
            const qsizetype lines = logged().size();
            const qsizetype before = opener.opened.size();
            choose({QStringLiteral("mnu_modul"), QStringLiteral("mnu_Modul_print"), QStringLiteral("mnu_Modul_print1")});
            const QString file = documentSince(before);
            ASSERT_FALSE(file.isEmpty()) << logged().join(u'\n').toStdString();
            const QStringList errors = loggedSince(lines).filter(QStringLiteral("Error"));
            EXPECT_EQ(errors.filter(QStringLiteral("Error DrawOpenString:  - ")).size(), c.error ? 1 : 0)
                << errors.join(u'\n').toStdString();
            EXPECT_EQ(errors.size(), c.error ? 1 : 0) << errors.join(u'\n').toStdString();

            const vx::office::Document d = vx::office::loadDocument(file);
            const std::vector<CellPicture> strips = stripsIn(d);
            ASSERT_EQ(strips.size(), 1u);
            EXPECT_TRUE(strips[0].image == stripOf(c.painted, 2));
            EXPECT_TRUE(cellsHold(d, QStringLiteral("TT-2W-LR(")));
        }
    }
}

}  // namespace
}  // namespace vx::shell::test
