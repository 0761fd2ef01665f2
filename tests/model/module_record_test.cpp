// The module record's column and key tables and the stored forms of the
// module and offer Variables texts.

#include "model/module_record.h"

#include "common/key_value_text.h"
#include "model/stored_module_fixtures.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::model;

namespace {

// A record with a different value in every field, so a field bound to the
// wrong column or key, or left out, shows in a round trip.
ModuleRecord distinctRecord()
{
    ModuleRecord r;
    // Steps of 1.25 from 0.5 give 0.5, 1.75, 3 and so on, all exact in binary, so a value that
    // went through text can be compared with plain equality.
    double d = 0.5;
    int16_t s = 1;
    int t = 0;
    // The counters run on from the columns into the keys, so a column and a key of the same kind
    // never share a value.
    for (const auto* table : {&moduleRecordColumns(), &moduleRecordKeys()}) {
        for (const auto& f : *table) {
            switch (f.type) {
            case RecordValue::Int32:
            case RecordValue::LeadingInt32:
                // Int32 fields share the counter s with the Int16 ones; the added 1000 keeps their
                // values in a separate range.
                f.set(r, QVariant(int32_t(1000 + s++)));
                break;
            case RecordValue::Int16:
            case RecordValue::LeadingInt16:
            case RecordValue::KeyInt16:
                f.set(r, QVariant::fromValue(int16_t(s++)));
                break;
            case RecordValue::Double:
            case RecordValue::NumberOrZero:
            case RecordValue::KeyDouble:
                f.set(r, QVariant(d));
                d += 1.25;
                break;
            case RecordValue::Text:
            case RecordValue::KeyText:
                f.set(r, QVariant(QStringLiteral("text %1").arg(++t)));
                break;
            }
        }
    }
    // The two dates are filled by hand because the loop does not supply them; the copy and row
    // tests below also carry them over separately.
    r.crdate = QStringLiteral("01.02.2026 10:00:00");
    r.moddate = QStringLiteral("03.02.2026 11:00:00");
    return r;
}

TEST(ModuleRecordTables, ColumnsAndKeysAreThoseTheStoredRowHolds)
{
    // The sizes are pinned, so adding or removing a field means changing them here as well as the
    // line count of 98 expected of a new Variables text.
    EXPECT_EQ(moduleRecordColumns().size(), 58u);
    EXPECT_EQ(moduleRecordKeys().size(), 97u);
    QSet<QString> names;
    for (const auto* table : {&moduleRecordColumns(), &moduleRecordKeys()})
        for (const auto& f : *table)
            EXPECT_TRUE(!names.contains(QString::fromLatin1(f.name).toLower())) << f.name;
    // Every column is one of the offers database's Modul_propertis.
    QTemporaryDir dir;
    auto offers = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    // Only the columns are looked up in the table definition. The keys have no column of their
    // own, since they live as lines inside the Variables text.
    const auto def = offers->tableDef(QStringLiteral("Modul_propertis"));
    for (const auto& c : moduleRecordColumns())
        EXPECT_NE(def.field(QString::fromLatin1(c.name)), nullptr) << c.name;
    // Both ends of the key table, and the two keys the loads used to skip.
    EXPECT_STREQ(moduleRecordKeys().front().name, "Modul_L_Frame");
    EXPECT_STREQ(moduleRecordKeys().back().name, "Modul_FinishMakeDate");
    QStringList keys;
    for (const auto& k : moduleRecordKeys())
        keys << QString::fromLatin1(k.name);
    EXPECT_TRUE(keys.contains(QStringLiteral("Modul_SillOP_brack")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Modul_N_OPSill")));
}

TEST(ModuleRecordTables, FieldsGetBackWhatWasSet)
{
    const ModuleRecord r = distinctRecord();
    ModuleRecord copy;
    // Copies through get and set alone. If a field's getter and setter were bound to different
    // members, the distinct values would land in the wrong place and the records would differ.
    for (const auto* table : {&moduleRecordColumns(), &moduleRecordKeys()})
        for (const auto& f : *table)
            f.set(copy, f.get(r));
    copy.crdate = r.crdate;
    copy.moddate = r.moddate;
    EXPECT_EQ(copy, r);
}

TEST(ModuleVariables, NewTextIsTheKeysInOrderAsVarSetLeavesThem)
{
    // Numbers are written with the current decimal separator, so it is fixed to a comma here and
    // the result does not depend on the machine's regional settings.
    vx::vb::setDecimalSeparatorOverride(u',');
    const ModuleRecord r = distinctRecord();
    const QString text = moduleVariablesText(r);
    // Builds the expected text the slow way, one VarSet per key starting from an empty text, so
    // that moduleVariablesText must match it in order, line breaks and number format.
    QString chained;
    for (const auto& k : moduleRecordKeys())
        chained = vx::common::VarSet(QString::fromLatin1(k.name), k.get(r), chained);
    EXPECT_EQ(text, chained);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nModul_L_Frame=")));
    // 97 keys each end with a line break, and one more opens the text: 98.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 98);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nModul_L_Frame=") + vx::vb::Str(r.Modul_L_Frame, u',') + QStringLiteral("\r\n")));
    // Makes sure the value has a fraction; a whole number would be written the same under either
    // separator and the check above would show nothing about the comma.
    EXPECT_TRUE(vx::vb::Str(r.Modul_L_Frame, u',').contains(u','));
    // The override is global, so it is taken off again; otherwise later tests would write and read
    // numbers with the comma.
    vx::vb::setDecimalSeparatorOverride(QChar());
}

TEST(ModuleVariables, AnEditedTextKeepsForeignLinesAndReplacesKeysInPlace)
{
    ModuleRecord r;
    r.lock_flag = 1;
    // IsErrors is not one of the record's keys and must survive an edit. lock_flag goes from 0 to
    // 1 on its own line, and keys the old text lacks come after the existing lines.
    const QString old = QStringLiteral("\r\nIsErrors=1\r\nlock_flag=0\r\n");
    const QString text = moduleVariablesText(r, old);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nIsErrors=1\r\nlock_flag=1\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("lock_flag=")), 1);
}

TEST(OfferVariables, NinetyOneKeysInOrderAndBack)
{
    const QStringList& keys = offerVariablesKeys();
    // A wrong size stops the test here, before the lookups by position up to 90 could run out of
    // range.
    ASSERT_EQ(keys.size(), 91);
    EXPECT_EQ(keys.at(0), QStringLiteral("AFormula_Name"));
    EXPECT_EQ(keys.at(2), QStringLiteral("ConstMat"));
    EXPECT_EQ(keys.at(13), QStringLiteral("GlazMat"));
    EXPECT_EQ(keys.at(24), QStringLiteral("GlazOwnMatVal"));
    EXPECT_EQ(keys.at(87), QStringLiteral("SillOwnTotal"));
    EXPECT_EQ(keys.at(90), QStringLiteral("Offerta_OutAditionalAccessories"));

    OfferPriceScheme s;
    s.Name = QStringLiteral("Retail");
    s.Note = QStringLiteral("spring");
    s.Glaz.Mat = QStringLiteral("M2*12");
    s.Glaz.OwnTotal = 41.5;
    s.Sill.Tax = 20;
    s.Hardware.Total = 7.25;
    OfferRecord rec;
    rec.Offerta_Earnest = 100.5;
    rec.Offerta_OutAditionalAccessories = 1;
    const QString text = offerVariablesText(s, rec);
    // 91 keys with a line break each, plus the opening one, make 92.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 92);
    EXPECT_EQ(offerSchemeFromText(text), s);
    // This key comes from the offer record and not from the scheme, so offerSchemeFromText does
    // not cover it and it is read directly.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("Offerta_OutAditionalAccessories"), text), QStringLiteral("1"));
    // An empty scheme still writes every key.
    EXPECT_EQ(offerVariablesText(OfferPriceScheme{}, OfferRecord{}).count(u'='), 91);
}

// A scheme's tax is a number its readers read as one: an offer stored with a
// decimal comma and saved again where the point is the separator keeps its
// text, and so does every other key.
TEST(OfferVariables, AStoredSchemeSavedAgainUnderTheOtherSeparatorIsUnchanged)
{
    OfferPriceScheme s;
    s.Name = QStringLiteral("Retail");
    s.Const.Tax = 20.5;
    s.Glaz.Tax = 7.25;
    // A text that happens to hold a comma. It must not be taken for a number and rewritten when
    // the separator changes.
    s.Glaz.Mat = QStringLiteral("M2*12,5");
    s.Hardware.Total = 1273.37;
    OfferRecord rec;
    rec.Offerta_PriceCorrPr = -2.5;
    vx::vb::setDecimalSeparatorOverride(u',');
    const QString stored = offerVariablesText(s, rec);
    // From here on the point is the separator, while the stored text still says "20,5". Reading
    // must accept the comma and give 20.5.
    vx::vb::setDecimalSeparatorOverride(u'.');
    ASSERT_EQ(vx::common::VarGet(QStringLiteral("ConstTax"), stored), QStringLiteral("20,5"));
    const OfferPriceScheme read = offerSchemeFromText(stored);
    // Passing the stored text lets unchanged numbers keep their spelling: ConstTax stays "20,5"
    // and does not become "20.5".
    EXPECT_EQ(offerVariablesText(read, rec, stored), stored);
    vx::vb::setDecimalSeparatorOverride(QChar());
}

// Texts typed by users keep every character through the stored key=value
// texts: line breaks, tabs and blanks at their ends.
TEST(OfferVariables, SchemeNoteComesBackByteForByte)
{
    OfferPriceScheme s;
    s.Name = QStringLiteral(" Retail ");
    // Holds what a line-based key=value text could lose or misread: a line break, a tab, blanks
    // before a break and at the end, and a second line that looks like a key of its own.
    s.Note = QStringLiteral("spring\r\n\tsecond line \r\nprice = list ");
    s.Glaz.Mat = QStringLiteral("M2*12");
    OfferRecord rec;
    // Runs once as a new text and once over an old one, where AFormula_Note is replaced and the
    // foreign line is kept.
    for (const QString& existing : {QString(), QStringLiteral("\r\nAFormula_Note=old\r\nForeign=1\r\n")}) {
        const QString text = offerVariablesText(s, rec, existing);
        EXPECT_EQ(offerSchemeFromText(text), s);
        EXPECT_EQ(vx::common::VarGet(QStringLiteral("AFormula_Note"), text), s.Note);
        // A new text has 92 line breaks, and the kept Foreign line makes it 93. The note's own
        // line break adds none, so it cannot be stored as a bare break that would split the line.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), existing.isEmpty() ? 92 : 93);
    }
}

TEST(ModuleVariables, TypedDatesAndPeriodsComeBackByteForByte)
{
    // The directory is declared before the database, so it is destroyed after it and the file is
    // closed by the time the directory is removed.
    QTemporaryDir dir;
    auto offers = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    ModuleRecord r = distinctRecord();
    r.Modul_StartMakeDate = QStringLiteral(" 08.03.2024 ");
    r.Modul_MakePeriod = QStringLiteral("two weeks\r\n\tafter payment");
    r.Modul_ConfirmDate = QStringLiteral("\t01.03.2024");
    {
        auto rs = offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Table);
        rs->addNew();
        writeModuleRecord(*rs, r);  // a new text
        // Stored separately from writeModuleRecord. The later edit does not set the two dates
        // again, yet they must still read back the same.
        rs->setValue(QStringLiteral("crdate"), r.crdate);
        rs->setValue(QStringLiteral("moddate"), r.moddate);
        rs->update();
    }
    // Opens a new snapshot on each call, after the writing recordset has gone out of scope, so the
    // comparison uses what was stored.
    auto read = [&] {
        auto rs = offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Snapshot);
        return readModuleRecord(*rs);
    };
    EXPECT_EQ(read(), r);
    r.Modul_FinishMakeDate = QStringLiteral(" 22.03.2024");
    {
        // The table holds just the one row added above, so the recordset stands on it without a
        // search.
        auto rs = offers->openRecordset(QStringLiteral("SELECT * FROM Modul_propertis"), vx::db::RecordsetType::Dynaset);
        rs->edit();
        writeModuleRecord(*rs, r);  // over the stored text
        rs->update();
    }
    EXPECT_EQ(read(), r);
}

// Stored values and what they read as (Null is an invalid QVariant).
TEST(ModuleRecordValues, ConversionRules)
{
    // Searches both tables by exact name and throws on an unknown one, so a misspelt case fails
    // loudly. The reference points into the tables themselves.
    auto field = [](const char* name) -> const RecordField& {
        for (const auto* table : {&moduleRecordColumns(), &moduleRecordKeys()})
            for (const auto& f : *table)
                if (qstrcmp(f.name, name) == 0)
                    return f;
        throw std::logic_error(name);
    };
    struct Case {
        const char* field;
        QVariant stored;
        QVariant expected;  // invalid: refused
    };
    // Fractions round with halves to even: 2.5 gives 2, 3.5 gives 4, and a lock_flag of 0.5 gives
    // 0. Values too big for the field are refused, not cut: 3e9 for 32 bits, 40000 and 70000 for
    // 16 bits. Null depends on the field: price_correction reads it as 0 and comment as an empty
    // text, while Add_money and Modul_Count refuse it. Point and comma are both accepted as
    // decimal separators, and "17abc" yields its leading 17.
    const Case cases[] = {
        {"Up_left_corner_typ", QStringLiteral("2"), 2},
        {"Up_left_corner_typ", QStringLiteral("2.0"), 2},
        {"Up_left_corner_typ", QString(), 0},
        {"Up_left_corner_typ", QVariant(), 0},
        {"Id_Counter", QStringLiteral("17abc"), 17},
        {"price_correction", QVariant(), 0.0},
        {"price_correction", QStringLiteral("2,5"), 2.5},
        {"Add_money", QVariant(), QVariant()},
        {"X_Dim", 2.5, 2},
        {"X_Dim", 3.5, 4},
        {"X_Dim", 3e9, QVariant()},
        {"Modul_Count", 40000, QVariant()},
        {"Modul_Count", QVariant(), QVariant()},
        {"comment", QVariant(), QString()},
        {"Modul_L_Frame", QStringLiteral("1,5"), 1.5},
        {"Modul_L_Frame", QStringLiteral("1.5"), 1.5},
        {"Modul_L_Frame", QString(), 0.0},
        {"lock_flag", QStringLiteral("0.5"), 0},
        {"lock_flag", QStringLiteral("1.5"), 2},
        {"Draw_Dimensions", QStringLiteral("70000"), QVariant()},
        {"Modul_ConfirmDate", QStringLiteral("01.02.2026"), QStringLiteral("01.02.2026")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        if (!c.expected.isValid()) {
            try {
                // The 7 and 3 are the offer and module numbers; they serve to identify the record
                // in the error message checked below.
                convertRecordValue(field(c.field), c.stored, 7, 3);
                ADD_FAILURE() << "accepted";
            } catch (const RecordValueError& e) {
                EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
                EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("Offer 7, module 3, ")));
            }
            continue;
        }
        const QVariant got = convertRecordValue(field(c.field), c.stored, 7, 3);
        // The type of the expected value picks the comparison, so a case must write 0.0, not 0, to
        // be compared as a double.
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
        else if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString(), c.expected.toString());
        else
            EXPECT_EQ(got.toInt(), c.expected.toInt());
    }
}

TEST(ModuleRecordRow, WrittenRowReadsBackWhole)
{
    QTemporaryDir dir;
    auto offers = vx::test::emptyOffersDb(dir.filePath(QStringLiteral("Offers.mdb")));
    const ModuleRecord r = distinctRecord();
    {
        auto rs = offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Table);
        rs->addNew();
        writeModuleRecord(*rs, r);
        rs->setValue(QStringLiteral("crdate"), r.crdate);
        rs->setValue(QStringLiteral("moddate"), r.moddate);
        rs->update();
    }
    auto rs = offers->openRecordset(QStringLiteral("Modul_propertis"), vx::db::RecordsetType::Snapshot);
    // Stops the test if no row was stored, as there would be no current record to read.
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(readModuleRecord(*rs), r);
}

}  // namespace

TEST(StoredModuleLock, WholeNumberHalvesToEvenAndNotZeroLocks)
{
    // An absent key and an empty value both count as unlocked. Otherwise the number is rounded
    // first and then compared with zero: 0.5 rounds to the even 0 and leaves the module unlocked,
    // 0.6 rounds to 1 and locks it, and -1 locks as well.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"lock_flag=0", false},
        {"lock_flag=", false},
        {"lock_flag=0.4", false},
        {"lock_flag=0.5", false},
        {"lock_flag=0,5", false},
        {"lock_flag=0.6", true},
        {"lock_flag=1", true},
        {"lock_flag=-1", true},
        {"lock_flag=1.5", true},
        {"other=1\r\nlock_flag=2", true},
    };
    for (const auto& [text, locked] : cases)
        EXPECT_EQ(vx::model::storedModuleLocked(QString::fromLatin1(text)), locked) << text;
    // A value that cannot be taken as a flag raises an error, so the caller is never told locked
    // or unlocked on the strength of it.
    EXPECT_THROW(vx::model::storedModuleLocked(QStringLiteral("lock_flag=1e9")), vx::model::RecordValueError);
}
