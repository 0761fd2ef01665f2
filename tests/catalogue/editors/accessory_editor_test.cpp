// The accessory window: literal search, sort, the angle, and the checks of
// its Save.

#include "catalogue_fixture.h"

#include "catalogue/accessory_editor.h"

namespace vx::catalogue::test {
namespace {

// Opens the accessory editor over the demo catalogue with three extra rows, whose ids and angle
// the tests below rely on.
class AccessoryEditor : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // Comes first because it opens the catalogue database that the inserts below write to.
        CatalogueFixture::SetUp();
        // Ids with the characters a pattern would take for its own.
        state.CatalogDb->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, money) VALUES ('A*B', 'Zeta', 'EUR')"));
        state.CatalogDb->execute(QStringLiteral("INSERT INTO Accessories (Id, Name, money) VALUES ('[X]1', 'Alpha', 'EUR')"));
        state.CatalogDb->execute(
            QStringLiteral("INSERT INTO Accessories (Id, Name, money, cuttingang) VALUES ('ANG30', 'Angled', 'EUR', 30)"));
        // Made after the inserts, so that the list read by Form_Load holds the new rows.
        c = makeAccessoryEditor(services());
        c->Form_Load();
    }
    // The editor's services point into the fixture's base class. As a member of the derived class
    // it is destroyed before them.
    std::unique_ptr<EditorController> c;
};

TEST_F(AccessoryEditor, SearchTakesTheTypedTextLiterally)
{
    struct Case {
        QString typed;
        bool found;
        QString shown;
    };
    // The case order matters: a search that finds nothing leaves the shown row alone, so "*" still
    // shows A*B, and "%" and "_" still show EPDM-G1. Matching goes by the start of the id and
    // ignores case, as "hw-h" shows. An empty text counts as found.
    const QList<Case> cases = {
        {"hw-h", true, "HW-HANDLE"},  {"A*", true, "A*B"},     {"*", false, "A*B"},  {"[", true, "[X]1"},
        {"[X]", true, "[X]1"},        {"EPDM", true, "EPDM-G1"}, {"%", false, "EPDM-G1"}, {"_", false, "EPDM-G1"},
        {"", true, "ST-F70"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        c->boxes[0] = k.typed;
        EXPECT_EQ(Command_search_id_Click(*c), k.found);
        EXPECT_EQ(c->shownKey(), k.shown);
    }
}

TEST_F(AccessoryEditor, SortByNameShowsNamesAndSearchesInThatOrder)
{
    Option1_Click(*c, true);
    // Sorting by name changes the text of a row, but its key remains the id.
    EXPECT_EQ(c->list().data(c->list().index(0)).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(c->list().key(0), QStringLiteral("[X]1"));
    // The shown row stays shown in the new order.
    EXPECT_EQ(c->list().key(c->currentRow()), QStringLiteral("ST-F70"));
    c->boxes[0] = QStringLiteral("");
    ASSERT_TRUE(Command_search_id_Click(*c));
    // The empty search now lands on the first row by name, Alpha, where in the opening order it
    // gave ST-F70.
    EXPECT_EQ(c->shownKey(), QStringLiteral("[X]1"));
    Option1_Click(*c, false);
    EXPECT_EQ(c->list().key(0), QStringLiteral("[X]1"));
    EXPECT_EQ(c->list().data(c->list().index(0)).toString(), QStringLiteral("[X]1"));
    // "[" has a higher character code than "A", yet [X]1 comes first, so the id order is not a
    // plain comparison of codes.
    EXPECT_EQ(c->list().key(1), QStringLiteral("A*B"));
}

TEST_F(AccessoryEditor, TheAngleIsTheRecordsOwn)
{
    c->pick(c->list().rowOf(QStringLiteral("ANG30")));
    EXPECT_EQ(c->box(QStringLiteral("cuttingang")), QStringLiteral("30"));
    // Only the name is changed, so the save has to write the 30 back and must not fall to the
    // default 90.
    c->setBox(QStringLiteral("Name"), QStringLiteral("Angled 30"));
    ASSERT_TRUE(c->Command_Save_Click()) << logged.join(u'\n').toStdString();
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT cuttingang FROM Accessories WHERE Id = 'ANG30'")).toInt(), 30);
    // A blank angle stores 90.
    c->setBox(QStringLiteral("cuttingang"), QString());
    ASSERT_TRUE(c->Command_Save_Click());
    EXPECT_EQ(scalar(*state.CatalogDb, QStringLiteral("SELECT cuttingang FROM Accessories WHERE Id = 'ANG30'")).toInt(), 90);
}

TEST_F(AccessoryEditor, SaveChecks)
{
    struct Case {
        const char* what;
        const char* box;
        QString typed;
        QString logged;
        const char* focus;
    };
    // Each case breaks one rule. The log gets the window and text number followed by the offending
    // part: of the two colour lines only "FOIL=" is quoted, since "WHITE=1" is valid. The focus
    // names the control to correct.
    const QList<Case> cases = {
        {"a colour price without a number", "Color", "WHITE=1\r\nFOIL=", "Catalogue_editor#10FOIL=", "tColor"},
        {"a colour price with a word", "Color", "FOIL=1,5 EUR", "Catalogue_editor#10FOIL=1,5 EUR", "tColor"},
        {"letters as the price", "Price", "cheap", "Catalogue_editor#3Text1(3)", "Text1(3)"},
        {"a fractional angle", "cuttingang", "44.5", "Catalogue_editor#3Combo2", "Combo2"},
        {"an unlisted currency", "money", "€", "Catalogue_editor#6€", "DBCombo2"},
        {"a parenthesis in the Id", "Id", "A(1)", "Table_Accessories_Form#31", "Text1(0)"},
    };
    c->Command_new_Click();
    EXPECT_EQ(c->box(QStringLiteral("calc_kod_m")), QStringLiteral("kg"));
    EXPECT_EQ(c->box(QStringLiteral("cuttingang")), QStringLiteral("90"));
    const QString before = dump(*state.CatalogDb, QStringLiteral("Accessories"));
    // Kept right after New, so that each case starts from the defaults and not from the faulty box
    // of the case before.
    const QStringList defaults = c->boxes;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        logged.clear();
        c->boxes = defaults;
        c->boxes[0] = QStringLiteral("NEWACC");
        c->setBox(QString::fromLatin1(k.box), k.typed);
        EXPECT_FALSE(c->Command_Save_Click());
        EXPECT_EQ(logged, QStringList{k.logged});
        EXPECT_EQ(c->focus, QString::fromLatin1(k.focus));
        // A refused save leaves the record new, which is why the loop needs no second
        // Command_new_Click.
        EXPECT_TRUE(c->NewRecord);
    }
    EXPECT_EQ(dump(*state.CatalogDb, QStringLiteral("Accessories")), before);
    // IF lines and a line without "=" are no price lines.
    c->boxes = defaults;
    c->boxes[0] = QStringLiteral("NEWACC");
    // "IF x=" has nothing after its "=", just like the refused "FOIL=", and passes only because it
    // starts with IF. The last line shows that a price may have a decimal comma.
    c->setBox(QStringLiteral("Color"), QStringLiteral("IF x=\r\nnote\r\nWHITE=2,5"));
    EXPECT_TRUE(c->Command_Save_Click()) << logged.join(u'\n').toStdString();
}

}  // namespace
}  // namespace vx::catalogue::test
