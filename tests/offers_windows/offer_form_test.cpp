/*
 * Works the real Propertis_Offerta_Form through its boxes, buttons and charges grid, and checks
 * what reaches the offer record, the databases and the fake module host. Form_Load fills the
 * window from the program state and has to run before any widget is read. Edits in the grid go to
 * the model, which works out Add_money and the price at once; the record and the tables change
 * only when the edits are applied or OK is pressed. Tests that edit the grid let pending events
 * run before they read it again.
 */
#include "offer_window_fixture.h"

#include "offers/windows/Propertis_Offerta_Form.h"

#include "common/key_value_text.h"
#include "common/value_text.h"
#include "model/module_storage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vx;
using vx::test::OfferWindowFixture;

TEST(OfferForm, ToolTipsFollowTheSetting)
{
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        OfferWindowFixture f;
        f.st.ShowTooltips = show;
        offers::Propertis_Offerta_Form w(f.services);
        w.Form_Load();
        // The fixture's langText answers with the window name and the text number, so the expected
        // tip shows which text was asked for.
        EXPECT_EQ(w.OK_Command()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#22") : QString());
        EXPECT_EQ(w.Comimport2()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#94") : QString());
        EXPECT_EQ(w.clientBox()->toolTip(), show ? QStringLiteral("Propertis_Offerta_Form#26") : QString());
    }
}

TEST(OfferForm, OkStoresTheTypedFieldsAndClosesAnOtherOfferClosesWithoutStoring)
{
    OfferWindowFixture f;
    offers::Propertis_Offerta_Form w(f.services);
    w.Form_Load();
    w.show();
    EXPECT_EQ(w.Price()->text(), QStringLiteral("203"));
    w.clientBox()->setText(QStringLiteral("Typed"));
    // A comma is taken as the decimal sign too, although the fixture sets the point.
    w.earnestBox()->setText(QStringLiteral("7,25"));
    w.OK_Command()->click();
    EXPECT_EQ(f.st.OfferRec.Client_name, QStringLiteral("Typed"));
    EXPECT_EQ(f.st.OfferRec.Offerta_Earnest, 7.25);
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_FALSE(w.isVisible()) << "OK stores and closes";

    // The open offer changed meanwhile: OK closes and stores nothing.
    w.show();
    // The window still shows offer 12, so its fields must not land in the record of the offer that
    // is open now.
    f.st.CurOfferId = 15;
    w.clientBox()->setText(QStringLiteral("Not stored"));
    w.OK_Command()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_EQ(f.st.OfferRec.Client_name, QStringLiteral("Typed"));
}

TEST(OfferForm, ChargesAreEditedInTheGrid)
{
    OfferWindowFixture f;
    offers::Propertis_Offerta_Form w(f.services);
    w.Form_Load();
    w.show();
    QTableWidget* grid = w.MSFlexGrid1();
    // No charges are stored for the offer, yet the grid offers five rows to fill in.
    ASSERT_EQ(grid->rowCount(), 5);
    // Column 0 holds a combo box as a cell widget, column 1 the amount as a plain item.
    auto* kind = qobject_cast<QComboBox*>(grid->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Usd")));
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself.
    emit kind->activated(kind->currentIndex());
    // Lets queued work finish before the cells are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(w.model().Add_money, QStringLiteral("5"));  // 10 USD at 0.5

    grid->item(0, 1)->setText(QStringLiteral("12,5"));
    QCoreApplication::processEvents();
    // The model takes 12,5 as 12.5, and at the rate of 0.5 that makes 6.25.
    EXPECT_EQ(w.model().charges().rows()[0].Price, 12.5);
    EXPECT_EQ(w.model().Add_money, QStringLiteral("6.25"));

    // Text that is no number is refused and the cell shows the amount again.
    grid->item(0, 1)->setText(QStringLiteral("twelve"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.model().charges().rows()[0].Price, 12.5);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("12.5"));

    // Command1 deletes the row of the current cell, so the cell has to be chosen first.
    grid->setCurrentCell(0, 1);
    w.Command1()->click();
    // A deleted row is hidden and not taken out, so the rows below keep their numbers.
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_EQ(grid->rowCount(), 6);  // the delete adds an empty row
    // Comimport2 adds one more empty row.
    w.Comimport2()->click();
    EXPECT_EQ(grid->rowCount(), 7);
}

namespace {

// The offer's row, the offer's charges, as stored.
std::vector<std::string> storedOffer(OfferWindowFixture& f)
{
    std::vector<std::string> out;
    for (const char* t : {"Offerta_propertis", "AddCostsList"}) {
        auto rs = f.st.OffersDb->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)),
                                               db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                // Null gets its own mark because toString would make it look like an empty text.
                // Doubles are written with 17 digits, enough to tell any two different values
                // apart; fewer could hide a change in the last digit.
                cells << (common::isNull(v) ? QStringLiteral("<Null>")
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                             : v.toString());
            }
            out.push_back(std::string(t) + ":" + cells.join(u'|').toStdString());
        }
    }
    return out;
}

// The open offer read from its row, as opening a module reads it.
void readOffer(OfferWindowFixture& f)
{
    // The tests change the row by SQL, behind the record's back. Without this reading OK would
    // write the old record over the change.
    auto rs = f.st.OffersDb->openRecordset(QStringLiteral("SELECT * FROM Offerta_propertis WHERE Offerta_id = 12"),
                                           db::RecordsetType::Snapshot);
    // A failed ASSERT leaves only this function, so the caller has to look at HasFatalFailure.
    ASSERT_FALSE(rs->eof());
    int32_t id = 0;
    model::readOfferRow(*rs, f.st.OfferRec, f.st.OfferPriceScheme, id);
}

}  // namespace

// OK (and Apply) of an offer nobody edited gives every box back as stored:
// multi-line comments keep their CR LF, Null texts stay Null, numbers keep
// their 17th digit, and neither the offer's row nor its charges change.
TEST(OfferForm, AnUneditedOkChangesNothingStored)
{
    struct Case {
        const char* name;
        const char* update;  // the offer's row; ?1 and ?2 the earnest and the correction
        const char* charges; // rows of AddCostsList
    };
    // An empty update or charges text means that this step is left out.
    const Case cases[] = {
        {"a Cyrillic comment over two lines", "UPDATE Offerta_propertis SET comment = 'ул. Ленина 5' || char(13, 10) || 'кв. 7'", ""},
        {"Null comment, charges comment and client",
         "UPDATE Offerta_propertis SET comment = NULL, Comment_add_money = NULL, Client_name = NULL", ""},
        {"a client of 50 Cyrillic letters ending in blanks",
         "UPDATE Offerta_propertis SET Client_name = 'ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ  '", ""},
        {"an earnest and a correction of 17 digits", "EARNEST", ""},
        {"extra money the charges do not add up to", "UPDATE Offerta_propertis SET Add_money = 0.30000000000000004", ""},
        {"charges with Null texts, 17 digits and an amount of 0", "",
         "INSERT INTO AddCostsList (offerid, modulid, id, name, comment, Price, money, del_flag, variables, bType) VALUES "
         "(12, 0, 'Crane', NULL, NULL, 12.345678901234567, NULL, NULL, NULL, NULL), "
         "(12, 0, 'Crane', 'Crane', 'two lines' || char(13, 10) || 'here', -0.30000000000000004, '', 0, '', 0), "
         "(12, 0, 'Crane', '', NULL, 0, '', 0, NULL, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferWindowFixture f;
        {
            // The offer as a save leaves it: its row written whole with the sheet's results.
            offers::OfferWindowModel shown(f.services);
            shown.Form_Load();
            // Settles the row before the comparison starts: a first save also writes the
            // calculated results, which would show up as a change. storeOffer is called directly
            // and does not count in saves.
            f.host.storeOffer();
        }
        // EARNEST is a mark and not SQL. These two numbers live inside the Variables text, so they
        // are put there with VarSet, the second call working on the result of the first.
        if (QLatin1String(c.update) == QLatin1String("EARNEST")) {
            const QString vars = f.scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 12"));
            QString v = common::VarSet(QStringLiteral("Offerta_Earnest"), QStringLiteral("12.345678901234567"), vars);
            v = common::VarSet(QStringLiteral("Offerta_PriceCorrPr"), QStringLiteral("-0.30000000000000004"), v);
            f.st.OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET Variables = ? WHERE Offerta_id = 12"), {v});
        } else if (*c.update) {
            // The literals hold Cyrillic letters, so they have to be read as UTF-8.
            f.st.OffersDb->execute(QString::fromUtf8(c.update));
        }
        if (*c.charges)
            f.st.OffersDb->execute(QString::fromUtf8(c.charges));
        readOffer(f);
        if (HasFatalFailure())
            return;
        // Both copies are taken after the row was changed and read again, and before the window
        // exists, so a change made by loading alone would be caught too.
        const auto before = storedOffer(f);
        const common::OfferRecord record = f.st.OfferRec;

        offers::Propertis_Offerta_Form w(f.services);
        w.Form_Load();
        w.show();
        // Filling the boxes must not count as editing, even where a box cannot show the stored
        // value exactly.
        EXPECT_FALSE(w.hasUnsavedEdits());
        EXPECT_TRUE(w.applyEdits());
        w.OK_Command()->click();
        // One save from applyEdits and one from OK: both really store, so the equality below is
        // not the result of a skipped write.
        EXPECT_EQ(f.host.saves, 2);
        EXPECT_EQ(storedOffer(f), before);
        EXPECT_EQ(f.st.OfferRec.comment, record.comment);
        // QString treats a null and an empty text as equal, so the comparison above would miss a
        // Null turned into an empty text.
        EXPECT_EQ(f.st.OfferRec.comment.isNull(), record.comment.isNull());
        EXPECT_EQ(f.st.OfferRec.Comment_add_money.isNull(), record.Comment_add_money.isNull());
        EXPECT_EQ(f.st.OfferRec.Client_name, record.Client_name);
        EXPECT_EQ(f.st.OfferRec.Offerta_Earnest, record.Offerta_Earnest);
        EXPECT_EQ(f.st.OfferRec.Offerta_PriceCorrPr, record.Offerta_PriceCorrPr);
        // One case stores 0.30000000000000004 with no charge rows at all, so this fails if OK puts
        // the sum of the charges in its place.
        EXPECT_EQ(f.st.OfferRec.Add_money, record.Add_money);
    }
}

// The price follows the extra charges as they are chosen and typed, before OK.
TEST(OfferForm, ThePriceFollowsTheChargesAsTheyAreEdited)
{
    OfferWindowFixture f;
    offers::Propertis_Offerta_Form w(f.services);
    w.Form_Load();
    w.show();
    ASSERT_EQ(w.Price()->text(), QStringLiteral("203"));  // 3 of the offer's charges and 200 of its modules
    auto* kind = qobject_cast<QComboBox*>(w.MSFlexGrid1()->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Crane")));
    emit kind->activated(kind->currentIndex());
    QCoreApplication::processEvents();
    // Crane brings its 120, which takes the place of the offer's 3: 200 + 120.
    EXPECT_EQ(w.Price()->text(), QStringLiteral("320"));
    w.MSFlexGrid1()->item(0, 1)->setText(QStringLiteral("50"));
    QCoreApplication::processEvents();
    // The typed amount replaces the 120 of the price list: 200 + 50.
    EXPECT_EQ(w.Price()->text(), QStringLiteral("250"));
    // The price moved twice without a save, so it comes from the grid and not from the stored
    // rows.
    EXPECT_EQ(f.host.saves, 0);
}
