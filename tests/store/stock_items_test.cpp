// The stock item window's logic: filters, search, the selected item, New,
// Save with the cutting switch and its correction document, the delete mark.

#include "store_fixture.h"

#include "common/common_fixture.h"
#include "common/office/office_output.h"
#include "support/independent_reader.h"

#include <QJsonArray>
#include "platform/db/write_fault.h"
#include "store/documents/store_documents.h"
#include "store/stock/stock_items_model.h"
#include "support/stored_rows.h"

namespace vx::store::test {
namespace stock_items_test {

// Fixture for the item window's model. Rights, questions and the current date are handed to the
// model from here, so a test steers it without a window. The model sees later changes to `rights`:
// tests take a right away after SetUp and expect the next call to be refused.
class StockItemsTest : public StoreFixture {
protected:
    vx::test::CommonFixture f;
    vx::common::UserRights rights;
    // Taken from the front, one for each question. Once the list is empty every further question
    // is answered No, so a test that expects no question still runs on and can look at `asked`.
    QList<bool> answers;   // Yes/No answers, in order
    QStringList asked;
    std::unique_ptr<StockItemsModel> model;

    // Each text is its own number in angle brackets, so a test can tell from "<59>" which message
    // was logged whatever the language. The rows must be in the language database before
    // LanguageTexts is built from it, and the model is built last, on top of all of these.
    void SetUp() override
    {
        StoreFixture::SetUp();
        for (int n : {1, 58, 59, 60, 61, 62, 64, 65, 66, 67, 68, 69, 71})
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Sclad_nomen"), n, {QStringLiteral("<%1>").arg(n)});
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
        // The date is fixed, so a correction document written by Save can be checked for
        // "07.04.2026".
        model = std::make_unique<StockItemsModel>(
            *db, *f.log, f.settings, rights, [] { return QDate(2026, 4, 7); },
            [this](const QString& q) {
                asked << q;
                return answers.isEmpty() ? false : answers.takeFirst();
            });
    }
    // The write fault is set through a free function and not through an object of the test.
    // Clearing it here keeps a fault that is still armed when a test ends from hitting the writes
    // of the next one.
    void TearDown() override { vx::db::failNthWrite(0); }

    // Inserts by SQL, past the checks of Save, so tests can start from states such as a negative
    // quantity. The group is a QVariant because a Null group and an empty one are filtered
    // differently. No group record is added with it, which is why such groups do not turn up in
    // SetList().
    void item(const char* nom, const char* name, int razb, double col, double krit, const QVariant& group,
              const char* unit = "m")
    {
        db->execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, f_razb, col_all, Krit_Col, \"Group\", cod_m) "
                                   "VALUES (?,?,?,?,?,?,?)"),
                    {QString::fromUtf8(nom), QString::fromUtf8(name), razb, col, krit, group, QString::fromUtf8(unit)});
    }
    // Keeps the order of the list, so one comparison checks both which items pass the filter and
    // how they are sorted.
    QStringList numbers(const StockFilter& filter)
    {
        QStringList out;
        for (const StockListRow& r : model->listItems(filter))
            out << r.nom_N;
        return out;
    }
    // The log shows its newest line first, so the first line is the last one written. An empty log
    // gives an empty text.
    QString lastLog() const
    {
        const QStringList l = f.log->debugForm().lines();
        return l.isEmpty() ? QString() : l.first();
    }
    // Takes the form out of the optional without looking, so the item must exist.
    StockItemForm loaded(const char* nom) { return model->loadItem(QString::fromUtf8(nom))->form; }
};

// Five items are crossed with the filters so that each case leaves a different mix. Their numbers
// and names sort differently: by number 05, 10, 20, 30, 40, by name Angle, Bolt, Cap, Frame, Glue.
TEST_F(StockItemsTest, FiltersAndOrder)
{
    item("30", "Bolt", 0, 5, 10, "Iron");
    item("10", "Frame", 1, -2, 0, "Profiles");
    item("20", "Angle", 1, 7, 3, "");
    item("40", "Cap", 0, 0, 0, QVariant());  // a Null group is in no group entry
    // The lower-case "iron" shares a group with the "Iron" of item 30, and its quantity of -1 lies
    // below both zero and its critical 5.
    item("05", "Glue", 0, -1, 5, "iron");
    using G = GroupFilter;
    using Q = QuantityFilter;
    using C = CuttingFilter;
    // The last value of each filter is the order: 0 by name, 1 by number. Below critical is
    // strict: -1 < 5, -2 < 0 and 5 < 10 pass, while item 40 with 0 against 0 does not. The quoted
    // group text must match nothing; read as SQL, its OR part would let rows through.
    struct Case {
        const char* name;
        StockFilter filter;
        QStringList expected;
    } cases[] = {
        {"all, by name", {G::All, {}, Q::All, C::All, 0}, {"20", "30", "40", "10", "05"}},
        {"all, by number", {G::All, {}, Q::All, C::All, 1}, {"05", "10", "20", "30", "40"}},
        {"a group, case blind, trimmed", {G::Named, " IRON ", Q::All, C::All, 1}, {"05", "30"}},
        {"no group: empty text only", {G::NoGroup, {}, Q::All, C::All, 1}, {"20"}},
        {"cut", {G::All, {}, Q::All, C::Cut, 1}, {"10", "20"}},
        {"not cut in a group", {G::Named, "iron", Q::All, C::NotCut, 1}, {"05", "30"}},
        {"below critical", {G::All, {}, Q::BelowCritical, C::All, 1}, {"05", "10", "30"}},
        {"below zero and cut", {G::All, {}, Q::BelowZero, C::Cut, 1}, {"10"}},
        {"a group text with a quote", {G::Named, "Iron\" OR 1=1", Q::All, C::All, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(c.filter), c.expected);
        // The count has to agree with the list for the same filter, or a window that pages through
        // the rows would have the wrong length.
        EXPECT_EQ(model->countItems(c.filter), c.expected.size());
    }
    const StockFilter byNumber{G::All, {}, Q::All, C::All, 1};
    // The two numbers are the rows to skip and the rows to take: from 05, 10, 20, 30, 40 this
    // leaves 10 and 20.
    EXPECT_EQ(model->listItems(byNumber, 1, 2).size(), 2);
    EXPECT_EQ(model->listItems(byNumber, 1, 2).first().nom_N, "10");
    // Positions count from 0 within the filtered and sorted list, so 30 stands at 3. An item the
    // filter leaves out, such as the uncut 30 among the cut ones below, has position -1.
    EXPECT_EQ(model->indexOf(byNumber, "30"), 3);
    EXPECT_EQ(model->indexOf({G::All, {}, Q::All, C::Cut, 1}, "30"), -1);
    // The text for all groups comes first, then the empty entry for no group. Iron and Profiles
    // are missing because the list does not come from the items themselves.
    EXPECT_EQ(model->SetList(), (QStringList{"<1>", "", }));
}

// The search compares the typed text with the start of the name or the number, depending on the
// order in use, and gives the number of the first match in that order, or an empty text.
TEST_F(StockItemsTest, SearchMovesToTheFirstMatch)
{
    item("123", "Bolt M6", 0, 0, 0, "");
    item("12", "bolt M8", 0, 0, 0, "");
    item("2", "Angle 12", 0, 0, 0, "");
    item("A*B", "Star", 0, 0, 0, "");
    // By number "12" finds item 12 and not 123, although 123 was stored first. Case does not
    // count, but a leading space does, so " Angle" finds nothing, and neither does a text of
    // spaces only. A # stands for one digit, so "Bolt M#" finds "Bolt M6".
    struct Case {
        int16_t showType;
        const char* typed;
        const char* found;
    } cases[] = {
        {1, "12", "12"},   {0, "BOLT", "123"},  {0, "bolt m8", "12"}, {0, "   ", ""},
        {0, " Angle", ""}, {1, "A", "A*B"},     {0, "x", ""},         {1, "9", ""},
        {0, "\"", ""},     {0, "Bolt M#", "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(model->search({GroupFilter::All, {}, QuantityFilter::All, CuttingFilter::All, c.showType},
                                QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.found));
    }
}

// Loading an item gives the form, the remnants as display texts and whether the cutting box may be
// used.
TEST_F(StockItemsTest, LoadShowsRemnantsAndUnitRule)
{
    item("P1", "Profile", 1, 12, 0, "G");
    addRemnant("P1", 6, 2);
    addRemnant("P1", 1.5, 1);
    db->execute(QStringLiteral("UPDATE razb_col SET del_flag = 1 WHERE razm = 6"));  // marked rows show too
    item("P2", "Sheet", 1, 3, 0, "G", "M");
    item("P3", "Plate", 0, 3, 0, "G", "M");
    const LoadedStockItem p1 = *model->loadItem("P1");
    // Each text is the number of pieces, text 62, the length and the item's unit. The piece of 1.5
    // comes first although the two of 6 were added before it.
    EXPECT_EQ(p1.remnants, (QStringList{"1<62>1.5 m", "2<62>6 m"}));
    EXPECT_TRUE(p1.form.f_razb);
    EXPECT_TRUE(p1.cutAllowed);
    EXPECT_EQ(p1.form.col_all, "12");
    // An item kept in pieces shows so whatever its unit, so that the user
    // may stop it; one that is not cannot be marked unless its unit is "m".
    const LoadedStockItem p2 = *model->loadItem("P2");
    EXPECT_TRUE(p2.form.f_razb);
    EXPECT_TRUE(p2.cutAllowed);
    const LoadedStockItem p3 = *model->loadItem("P3");
    EXPECT_FALSE(p3.form.f_razb);  // an upper-case M cannot be cut
    EXPECT_FALSE(p3.cutAllowed);
    // An unknown number gives no item at all, not an empty form.
    EXPECT_FALSE(model->loadItem("none").has_value());
}

// Every refused save must leave the store as it was and log the message for its reason. The cases
// also fix which check speaks first when two fail.
TEST_F(StockItemsTest, SaveChecksWriteNothing)
{
    item("A", "Alpha", 0, 1, 0, "");
    item("B", "Beta", 0, 1, 0, "");
    // `edit` spoils the form of item A, `right` may take a right away, and `logged` is the text
    // expected in the log. "32000,5" is read as 32000.5 and so lies out of range, while "1.273,5"
    // with both separators is no number. " b " is trimmed and collides with item B, since numbers
    // compare without case.
    struct Case {
        const char* name;
        std::function<void(StockItemForm&)> edit;
        bool isNew;
        std::function<void(vx::common::UserRights&)> right;
        QString logged;
    } cases[] = {
        {"no change right", [](StockItemForm&) {}, false, [](auto& r) { r.ChangeNomen = 0; }, "<59>"},
        {"new without add right", [](StockItemForm& f) { f.nom_N = "C"; }, true, [](auto& r) { r.AddNomen = 0; }, "<60>"},
        {"quote", [](StockItemForm& f) { f.nom_N = "A\"1"; }, false, [](auto&) {}, "<66>"},
        {"max -1", [](StockItemForm& f) { f.MaxS = "-1"; }, false, [](auto&) {}, "<64>"},
        {"max 32000.5", [](StockItemForm& f) { f.MaxS = "32000,5"; }, false, [](auto&) {}, "<64>"},
        {"both out: max first", [](StockItemForm& f) { f.MaxS = "40000"; f.MinS = "-5"; }, false, [](auto&) {}, "<64>"},
        {"min out", [](StockItemForm& f) { f.MinS = "32001"; }, false, [](auto&) {}, "<65>"},
        // a text that is no number is not a size or quantity of 0
        {"max no number", [](StockItemForm& f) { f.MaxS = "6000mm"; }, false, [](auto&) {}, "<71>"},
        {"max both separators", [](StockItemForm& f) { f.MaxS = "1.273,5"; }, false, [](auto&) {}, "<71>"},
        {"min no number", [](StockItemForm& f) { f.MinS = "abc"; }, false, [](auto&) {}, "<71>"},
        {"critical quantity no number", [](StockItemForm& f) { f.Krit_Col = "12,5 kg"; }, false, [](auto&) {}, "<71>"},
        {"rename onto another", [](StockItemForm& f) { f.nom_N = " b "; }, false, [](auto&) {}, "b <67>"},
        {"new onto another", [](StockItemForm& f) { f.nom_N = "A"; }, true, [](auto&) {}, "A <67>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults grant both rights, so each case starts with full rights and loses only what
        // it takes away itself.
        rights = {};
        c.right(rights);
        StockItemForm form = loaded("A");
        c.edit(form);
        // A group that is not yet known gives every refused save something it could have written
        // ahead of its checks.
        form.Group = QStringLiteral("NewGroup");
        const QStringList before = dump();
        const StockSaveOutcome r = model->Save(form, c.isNew, QStringLiteral("A"));
        EXPECT_EQ(r.status, SaveStatus::Refused);
        EXPECT_EQ(dump(), before);
        // Cuts the message out of the log line: from "x: <59> - y" the first section keeps "x:
        // <59>", the second drops everything up to the first ": " and leaves "<59>".
        EXPECT_EQ(lastLog().section(QStringLiteral(" - "), 0, 0).section(QStringLiteral(": "), 1), c.logged) << lastLog().toStdString();
    }
    // sizes 0 and 32000 pass, a minimum above the maximum too
    rights = {};
    StockItemForm form = loaded("A");
    form.MaxS = "0";
    form.MinS = "32000";
    EXPECT_EQ(model->Save(form, false, QStringLiteral("A")).status, SaveStatus::Saved);
    EXPECT_EQ(readNomen(*db, "A")->min_size, 32000);
    // an empty critical quantity is 0; one with the German comma is read as typed
    form = loaded("A");
    form.Krit_Col = "";
    EXPECT_EQ(model->Save(form, false, QStringLiteral("A")).status, SaveStatus::Saved);
    EXPECT_EQ(readNomen(*db, "A")->Krit_Col, 0);
    form.Krit_Col = "12,75";
    EXPECT_EQ(model->Save(form, false, QStringLiteral("A")).status, SaveStatus::Saved);
    EXPECT_EQ(readNomen(*db, "A")->Krit_Col, 12.75);
}

// Items as another program left them: kept in pieces with a Null or an
// upper-case unit, Null texts (which a box shows as empty), a critical
// quantity of 17 digits, a delete mark stored as -1.
TEST_F(StockItemsTest, AnUneditedSaveKeepsWhatIsStored)
{
    // Written by SQL because Save would not produce such rows. Each row binds eleven values in the
    // order of the columns. The critical quantities need all their digits to come back as the same
    // double, so writing back a rounded text would change the row.
    db->execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, f_razb, col_all, cod_m, del_flag, Catalog, Krit_Col, "
                               "comment, \"Group\", t1) VALUES (?,?,?,?,?,?,?,?,?,?,?), (?,?,?,?,?,?,?,?,?,?,?), "
                               "(?,?,?,?,?,?,?,?,?,?,?)"),
                {"NULLS", QVariant(), 1, 4, QVariant(), 0, QVariant(), 0, QVariant(), "", QVariant(),
                 "UPPER", "Sheet", 1, 2.5, "M", 0, "K", 12.345678901234567, "", "", "",
                 "TRUE", "Bar", 1, 1, "m", -1, "", 0.30000000000000004, "c", "", "t"});
    for (const char* nom : {"NULLS", "UPPER", "TRUE"})
        addRemnant(QString::fromLatin1(nom), 6, 1);
    // Both tables are compared, since a save that took the cutting flag as changed would touch the
    // remnants too.
    const auto stored = [&] {
        return vx::test::storedRows(*db, QStringLiteral("nomen")).toStdString() + '\n' +
               vx::test::storedRows(*db, QStringLiteral("razb_col")).toStdString();
    };
    const std::string before = stored();
    for (const char* nom : {"NULLS", "UPPER", "TRUE"}) {
        SCOPED_TRACE(nom);
        StockItemForm form = loaded(nom);
        // What the window's boxes give back for a Null.
        for (QString* text : {&form.Name, &form.cod_m, &form.Catalog, &form.comment, &form.t1})
            if (text->isNull())
                *text = QStringLiteral("");
        // A question here would mean that Save saw the cutting box change, although it was loaded
        // from a stored flag of 1 and not touched. The answer would be No, so the list of
        // questions is what gives it away.
        asked.clear();
        EXPECT_EQ(model->Save(form, false, QString::fromLatin1(nom)).status, SaveStatus::Saved);
        EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
        EXPECT_EQ(stored(), before);
    }
    // An edit writes what was typed, and only that.
    StockItemForm form = loaded("UPPER");
    form.comment = QStringLiteral("new");
    // Only the comment was edited, so the critical quantity must keep its 17 digits and the item
    // stays cut despite its unit "M".
    ASSERT_EQ(model->Save(form, false, QStringLiteral("UPPER")).status, SaveStatus::Saved);
    EXPECT_EQ(readNomen(*db, "UPPER")->comment, "new");
    EXPECT_EQ(readNomen(*db, "UPPER")->Krit_Col, 12.345678901234567);
    EXPECT_EQ(readNomen(*db, "UPPER")->f_razb, 1);
}

// The quantity belongs to the documents. Save must not write the one in the form, which may be out
// of date by the time the user saves.
TEST_F(StockItemsTest, SaveKeepsThePostedQuantity)
{
    item("A1", "Alpha", 0, 10, 0, "");
    StockItemForm form = loaded("A1");  // shows 10
    EXPECT_EQ(form.col_all, "10");
    // a document posts 5 while the window shows the item
    SaveRequest doc;
    doc.kind = DocKind::In;
    doc.date = "01.04.2026";
    doc.lines = {line("A1", 1, 5)};
    ASSERT_EQ(saveDocument(*db, doc).status, WriteStatus::Done);
    form.Name = "Alpha 2";
    // The stored quantity is 10 + 5 = 15 by now. Save neither takes the 999 nor goes back to the
    // 10 that was loaded, and it puts the 15 into the form, as checked below.
    form.col_all = "999";  // whatever the field says
    ASSERT_EQ(model->Save(form, false, QStringLiteral("A1")).status, SaveStatus::Saved);
    EXPECT_EQ(colAll("A1"), 15);
    EXPECT_EQ(form.col_all, "15");
    EXPECT_EQ(readNomen(*db, "A1")->Name, "Alpha 2");
}

// A rename has to carry the remnants and the lines of both kinds of document along, and leave
// other items alone.
TEST_F(StockItemsTest, RenameMovesRemnantsAndDocumentLines)
{
    item("A", "Alpha", 1, 8, 0, "");
    addRemnant("A", 2, 4);
    // K has a remnant of the same length and stands in the same documents as A, so an update that
    // matched by length or by document would show up on it.
    item("K", "Other", 1, 0, 0, "");
    addRemnant("K", 2, 1);
    // The in and the out document move the same pieces, so the stock ends where it began: 2 x 4
    // for A and 2 x 1 for K.
    for (DocKind kind : {DocKind::In, DocKind::Out}) {
        SaveRequest doc;
        doc.kind = kind;
        doc.date = "01.04.2026";
        doc.lines = {line("A", 1, 2), line("K", 1, 2)};
        ASSERT_EQ(saveDocument(*db, doc).status, WriteStatus::Done);
    }
    StockItemForm form = loaded("A");
    // The spaces are trimmed before the number is stored, and the trimmed number goes back into
    // the form.
    form.nom_N = "  B  ";
    ASSERT_EQ(model->Save(form, false, QStringLiteral("A")).status, SaveStatus::Saved);
    EXPECT_EQ(form.nom_N, "B");
    EXPECT_FALSE(readNomen(*db, "A").has_value());
    EXPECT_EQ(remnants("B"), QStringList{"2 x 4"});
    EXPECT_TRUE(remnants("A").isEmpty());
    EXPECT_EQ(remnants("K"), QStringList{"2 x 1"});
    for (DocKind kind : {DocKind::In, DocKind::Out}) {
        const LoadedDocument d = loadDocument(*db, kind, 1, [] { return StickLengths{6000, 300}; });
        EXPECT_TRUE(d.recreated.isEmpty());
        ASSERT_EQ(d.lines.size(), 2);
        EXPECT_EQ(d.lines[0].line.nom_N, "B");
        EXPECT_EQ(d.lines[1].line.nom_N, "K");
    }
    // Asked once more after both documents were loaded: loading must not bring the old number
    // back.
    EXPECT_FALSE(readNomen(*db, "A").has_value());
}

// Changing the cutting box leads to one question. The cases cover both directions and both
// answers, with the flag, the quantity, the remnants' marks and the correction document each
// leaves behind.
TEST_F(StockItemsTest, CuttingSwitchAndCorrectionDocuments)
{
    // Becoming cut with Yes brings the quantity to 0 through a document: 12.5 goes out as one
    // piece of 12.5, -3 comes in as one piece of 3, and 0 still gets an in document of length 0.
    // With No the item is cut all the same, keeps its 4, and the old remnant loses its mark.
    // Stopping writes no document, and No leaves the item cut.
    struct Case {
        const char* name;
        int storedRazb;
        double quantity;
        bool tick;
        bool answer;
        int razbAfter;
        double colAfter;
        const char* docKind;  // "", "out" or "in"
        double docRazm;
        int marked;  // remnant rows marked afterwards
    } cases[] = {
        {"become cut, yes, 12.5", 0, 12.5, true, true, 1, 0, "out", 12.5, 1},
        {"become cut, yes, -3", 0, -3, true, true, 1, 0, "in", 3, 1},
        {"become cut, yes, 0", 0, 0, true, true, 1, 0, "in", 0, 1},
        {"become cut, no", 0, 4, true, false, 1, 4, "", 0, 0},
        {"stop cutting, yes", 1, 4, false, true, 0, 4, "", 0, 1},
        {"stop cutting, no", 1, 4, false, false, 1, 4, "", 0, 1},  // the earlier mark stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the tables are emptied to let document numbers and
        // remnant counts start afresh.
        for (const char* t : {"nomen", "razb_col", "doc_in_h", "doc_in_list", "doc_out_h", "doc_out_list"})
            db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // An out document numbered 7 makes the next out number 8, while the in documents, which
        // have none, start at 1. This shows that each kind counts on its own.
        DocHeader old;
        old.number = 7;
        insertHeader(*db, DocKind::Out, old);
        item("C", "Cut", c.storedRazb, c.quantity, 0, "", "m");
        addRemnant("C", 3, 1);
        // The remnant is marked before the save, so the count afterwards tells whether Save set,
        // kept or cleared the mark.
        db->execute(QStringLiteral("UPDATE razb_col SET del_flag = 1"));
        asked.clear();
        answers = {c.answer};
        StockItemForm form = loaded("C");
        form.f_razb = c.tick;
        const StockSaveOutcome r = model->Save(form, false, QStringLiteral("C"));
        ASSERT_EQ(r.status, SaveStatus::Saved);
        EXPECT_EQ(asked.size(), 1);
        const NomenRow n = *readNomen(*db, "C");
        EXPECT_EQ(n.f_razb, c.razbAfter);
        EXPECT_EQ(n.col_all, c.colAfter);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM razb_col WHERE del_flag = 1").toInt(), c.marked);
        const QString kind = QString::fromUtf8(c.docKind);
        // 0 stands for no correction document.
        EXPECT_EQ(r.correctionNumber, kind == "out" ? 8 : kind == "in" ? 1 : 0);
        if (!kind.isEmpty()) {
            const DocKind k = kind == "out" ? DocKind::Out : DocKind::In;
            EXPECT_EQ(readHeader(*db, k, r.correctionNumber)->comment, "<69>");
            EXPECT_EQ(readHeader(*db, k, r.correctionNumber)->Date, "07.04.2026");
            EXPECT_EQ(readLines(*db, k, r.correctionNumber), (QList<DocLine>{{r.correctionNumber, "C", 1, c.docRazm, "m", 0}}));
            // The form follows the correction, so the window shows the new quantity without
            // loading the item again.
            EXPECT_EQ(form.col_all, "0");
        }
    }
}

// Lets the first write of a save fail, then the second, and so on, until n is greater than the
// number of writes and the save goes through. After every failure the store must be as before,
// which holds only if all the writes stand or fall together.
TEST_F(StockItemsTest, EveryFailedWriteOfTheSaveLeavesTheStore)
{
    item("C", "Cut", 0, 12.5, 0, "", "m");
    addRemnant("C", 3, 1);
    // The document gives the rename a line to move, so that write is among those that fail.
    SaveRequest doc;
    doc.kind = DocKind::Out;
    doc.date = "01.04.2026";
    doc.lines = {line("C", 1, 2)};
    ASSERT_EQ(saveDocument(*db, doc).status, WriteStatus::Done);
    const QStringList before = dump();
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        // Set again in each round, since the save before may already have used up the answer.
        answers = {true};
        StockItemForm form = loaded("C");
        form.f_razb = true;
        // Rename, cutting switch, correction document and new group all go into one save, so that
        // it makes as many different writes as it can.
        form.nom_N = "D";
        form.Group = "Fresh";
        vx::db::failNthWrite(n);
        const StockSaveOutcome r = model->Save(form, false, QStringLiteral("C"));
        // Disarmed before anything is checked, so that the fault cannot reach past the save.
        vx::db::failNthWrite(0);
        if (r.status == SaveStatus::Saved) {
            // The save passes once n is one more than its writes, so this asks for at least five
            // of them. Fewer would mean that the loop tested little.
            EXPECT_GT(n, 5);
            EXPECT_EQ(remnants("D"), QStringList{"3 x 1"});
            EXPECT_EQ(colAll("D"), 0);
            EXPECT_TRUE(r.groupAdded);
            break;
        }
        EXPECT_EQ(r.status, SaveStatus::Failed);
        EXPECT_EQ(dump(), before);
        EXPECT_TRUE(lastLog().contains("Error Command_Save_Click - "));
        // Ends the loop if the save goes on failing with no fault left to reach.
        ASSERT_LT(n, 100);
    }
}

// Follows one window through New, two saves, the delete marks and closing, and ends with the
// rights taken away.
TEST_F(StockItemsTest, NewItemsGroupsMarksAndClose)
{
    item("A", "Alpha", 1, 3, 0, "Old");
    addRemnant("A", 2, 1);
    f.setStatus("Optima min stick", "250");
    StockItemForm form = loaded("A");
    form.Catalog = "CAT";
    // New works on the form in place: it clears the number and sets the sizes. The minimum comes
    // from the setting stored above, the maximum of 6000 from the default, as no setting was
    // stored for it here.
    ASSERT_TRUE(model->New(form));
    EXPECT_EQ(form.MinS, "250");
    EXPECT_EQ(form.MaxS, "6000");
    EXPECT_EQ(form.Catalog, "CAT");  // kept from the item shown
    EXPECT_TRUE(form.nom_N.isEmpty());

    // an empty number stores nothing, but the group is added
    form.Group = "G1";
    // The group is stored even when the item is not, so the outcome reports the two separately.
    StockSaveOutcome r = model->Save(form, true, QStringLiteral("A"));
    EXPECT_EQ(r.status, SaveStatus::NothingStored);
    EXPECT_TRUE(r.groupAdded);
    EXPECT_EQ(model->SetList(), (QStringList{"<1>", "", "G1"}));

    form.nom_N = "N1";
    form.col_all = "77";
    r = model->Save(form, true, QStringLiteral("A"));
    EXPECT_EQ(r.status, SaveStatus::Saved);
    // G1 is known since the save before, so it is not added a second time.
    EXPECT_FALSE(r.groupAdded);
    EXPECT_EQ(colAll("N1"), 0);  // a new item starts empty
    EXPECT_EQ(readNomen(*db, "N1")->Catalog, "CAT");
    EXPECT_EQ(readNomen(*db, "N1")->min_size, 250);

    // delete marks: remnants at once, the item by the next save, both gone on close
    EXPECT_TRUE(model->markRemnants("A", true));
    EXPECT_EQ(db->scalar("SELECT del_flag FROM razb_col WHERE nom_N = 'A'").toInt(), 1);
    form = loaded("A");
    form.del_flag = true;
    ASSERT_EQ(model->Save(form, false, QStringLiteral("A")).status, SaveStatus::Saved);
    EXPECT_EQ(readNomen(*db, "A")->del_flag, 1);
    EXPECT_TRUE(model->closeWindow());
    EXPECT_FALSE(readNomen(*db, "A").has_value());
    EXPECT_TRUE(remnants("A").isEmpty());
    EXPECT_TRUE(readNomen(*db, "N1").has_value());

    // The model was built with full rights; both calls must go by the rights as they are now.
    rights.ChangeNomen = 0;
    EXPECT_FALSE(model->markRemnants("N1", true));
    rights.AddNomen = 0;
    EXPECT_FALSE(model->New(form));
    EXPECT_TRUE(lastLog().contains("<58>"));
}


// Adds what printing needs: the texts of the reports, a work database for the report rows and an
// output folder. The three items differ in cutting, unit, catalogue and critical quantity, so each
// report picks and shows them differently.
class StockListPrintTest : public StockItemsTest {
protected:
    void SetUp() override
    {
        StockItemsTest::SetUp();
        for (int n = 34; n <= 57; ++n)
            vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("Sclad_nomen"), n, {QStringLiteral("<%1>").arg(n)});
        // Built again because the texts for the reports were added after the base class had made
        // its own.
        f.state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*f.state.LangDb);
        vx::database::createEmptyDatabase(vx::database::DbKind::Work, folder.filePath("Zova2017.mdb"));
        work = vx::db::Database::open(folder.filePath("Zova2017.mdb"));
        office.CurOfficeKind = 1;
        office.programFolder = folder.path();
        office.reportsFolder = folder.filePath("Reports");
        office.openResults = false;
        // Stored ahead of A1, so a report in number order cannot be right merely by following the
        // order of the rows.
        item("B2", "Bar", 1, 12.5, 20, "G");
        db->execute("UPDATE nomen SET Catalog = 'cat-B' WHERE nom_N = 'B2'");
        addRemnant("B2", 6, 1);
        addRemnant("B2", 1.25, 3);
        item("A1", "Angle", 1, 3, 1, "G");
        item("K", "Glue", 0, 2, 5, "G", "kg");
    }
    // Reads the finished workbook with a reader of its own and gives each cell's address with its
    // value as text, so numbers and texts compare alike. Because whole maps are compared, a cell
    // too many fails just as a missing one does.
    QMap<QString, QString> cells(const QString& path)
    {
        QString error;
        const QJsonObject dump = vx::test::independentDump(vx::test::kXlsxDump, path, &error);
        const QJsonArray sheets = dump["sheets"].toArray();
        QMap<QString, QString> out;
        EXPECT_EQ(sheets.size(), 1) << error.toStdString();
        if (sheets.isEmpty())
            return out;
        const QJsonObject c = sheets[0].toObject()["cells"].toObject();
        for (auto it = c.begin(); it != c.end(); ++it)
            out.insert(it.key(), it.value().toObject()["v"].toVariant().toString());
        return out;
    }
    std::unique_ptr<vx::db::Database> work;
    vx::common::OfficeContext office;
    // These go into the head of the report as they are: it says "G" even where the filter itself
    // covers all groups.
    const QStringList filterTexts{"G", "All", "Any"};
};

TEST_F(StockListPrintTest, StockAndShortStockSheets)
{
    const StockFilter byNumber{GroupFilter::Named, "G", QuantityFilter::All, CuttingFilter::All, 1};
    const QString path = model->Com_Print_Click(*work, office, byNumber, filterTexts);
    ASSERT_FALSE(path.isEmpty()) << lastLog().toStdString();
    // The items start in row 8 in number order. An item without a catalogue entry gets a single
    // space there, not an empty cell.
    const QMap<QString, QString> stock = {
        {"A1", "<35>"}, {"A3", "<36>"}, {"C3", "G"}, {"A4", "<37>"}, {"C4", "All"}, {"A5", "<38>"}, {"C5", "Any"},
        {"A7", "<39>"}, {"B7", "<40>"}, {"C7", "<41>"}, {"D7", "<42>"}, {"E7", "<43>"},
        {"A8", "A1"}, {"B8", "Angle"}, {"C8", " "}, {"D8", "3"}, {"E8", "m"},
        {"A9", "B2"}, {"B9", "Bar"}, {"C9", "cat-B"}, {"D9", "12.5"}, {"E9", "m"},
        {"A10", "K"}, {"B10", "Glue"}, {"C10", " "}, {"D10", "2"}, {"E10", "kg"},
    };
    EXPECT_EQ(cells(path), stock);
    // One row for each item printed.
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM ReportTotal").toInt(), 3);

    // This filter leads to the other layout, with quantity and unit in one cell. Bar (12.5 of 20)
    // and Glue (2 of 5) are short, Angle with 3 against 1 is not. The order is by name.
    const StockFilter shortByName{GroupFilter::All, {}, QuantityFilter::BelowCritical, CuttingFilter::All, 0};
    const QMap<QString, QString> shortStock = {
        {"A1", "<45>"}, {"A3", "<46>"}, {"C3", "G"}, {"A4", "<47>"}, {"C4", "All"}, {"A5", "<48>"}, {"C5", "Any"},
        {"A8", "<49>"}, {"B8", "<50>"}, {"C8", "<51>"}, {"E8", "<52>"},
        {"A9", "B2"}, {"B9", "Bar"}, {"C9", "12.5 m"}, {"D9", " "}, {"E9", "20 m"},
        {"A10", "K"}, {"B10", "Glue"}, {"C10", "2 kg"}, {"D10", " "}, {"E10", "5 kg"},
    };
    EXPECT_EQ(cells(model->Com_Print_Click(*work, office, shortByName, filterTexts)), shortStock);
}

TEST_F(StockListPrintTest, RemnantDocumentAndEmptyList)
{
    const StockFilter all{GroupFilter::All, {}, QuantityFilter::All, CuttingFilter::All, 1};
    const QString path = model->Com_Print_Wo_Click(*work, office, all, filterTexts, "Cut");
    ASSERT_FALSE(path.isEmpty()) << lastLog().toStdString();
    QString error;
    const QJsonObject dump = vx::test::independentDump(vx::test::kDocxDump, path, &error);
    QStringList paras;
    for (const auto& p : dump["paragraphs"].toArray())
        paras << p.toString();
    const QString joined = paras.join(u'\n');
    // K is missing although the filter lets every item through: this report lists cut items only.
    // A1 has no remnants and so leaves an empty line, and those of B2 run from the shorter length
    // to the longer.
    EXPECT_EQ(joined, "<53>\n  \n<54>G\n<55>All\n<56>Cut\n\n"
                      "A1    Angle<57>3 m\n\n\n"
                      "B2    Bar<57>12.5 m\n3 x 1.25m;  1 x 6m;  \n\n")
        << error.toStdString();
    // margins: left and top 60 points, right 20
    const QJsonArray m = dump["margins"].toArray();
    // The reader gives millimetres: 60 points are 60 / 72 * 25.4 = 21.17, rounded to 21.2, and 20
    // points are 7.06, rounded to 7.1.
    EXPECT_DOUBLE_EQ(m[0].toDouble(), 21.2);
    EXPECT_DOUBLE_EQ(m[1].toDouble(), 21.2);
    EXPECT_DOUBLE_EQ(m[2].toDouble(), 7.1);

    // An empty list is no error: there is no file, but nothing is logged either.
    const qsizetype logged = f.log->debugForm().lines().size();
    const StockFilter none{GroupFilter::Named, "nothing", QuantityFilter::All, CuttingFilter::All, 1};
    EXPECT_TRUE(model->Com_Print_Click(*work, office, none, filterTexts).isEmpty());
    EXPECT_EQ(f.log->debugForm().lines().size(), logged);
    EXPECT_TRUE(model->PrintStockList(*work, office, all, 4, filterTexts).isEmpty());
    // Neither of the empty results leaves report rows behind in the work database.
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM ReportTotal").toInt(), 0);
}

}  // namespace stock_items_test
}  // namespace vx::store::test
