/*
 * Checks how sill, mosquito net and blind records are stored in and read from a key/value text.
 * Each test builds its own text in memory, lets the model functions edit it in place, then looks
 * at the result through the record readers, by single key with VarGet, or as raw text. The raw
 * checks matter because a key with an empty value and a missing key can both read as empty. The
 * sill tests also fix the numbering rules: where a new sill goes, what a removal takes away, and
 * how higher sills move down.
 */
#include "model/addon_records.h"

#include "common/key_value_text.h"

#include <gtest/gtest.h>

using namespace vx::model;
using vx::common::VarGet;
using vx::common::VarSet;

namespace {

// A text with a sill code at each of the given indexes (nothing else).
QString sillsAt(std::initializer_list<int> indexes)
{
    QString text;
    // VarSet hands back the changed text, so each pass must feed the previous result in again to
    // build up the sills.
    for (int n : indexes)
        text = VarSet(QStringLiteral("Sill") + addonIndex(n), QVariant(QStringLiteral("S%1").arg(n)), text);
    return text;
}

QList<int> indexes(const QString& text)
{
    QList<int> out;
    for (const SillRecord& r : readSills(text))
        out.append(r.Index);
    return out;
}

}  // namespace

// With false the function gives the lowest free index. With true it gives the index just below
// that one, or "-1" when 00 is free. So sills at 0 and 2 give "01" and "00", not "02". Key case is
// ignored, and a key with an empty value counts as free.
TEST(AddonRecords, FreeSillIndex)
{
    struct Case {
        const char* name;
        QString text;
        const char* add;
        const char* remove;
    } cases[] = {
        {"empty", QString(), "00", "-1"},
        {"two sills", sillsAt({0, 1}), "02", "01"},
        {"gap at 00", sillsAt({1}), "00", "-1"},
        {"gap at 01", sillsAt({0, 2}), "01", "00"},
        {"other case", QStringLiteral("\r\nsill00=A\r\n"), "01", "00"},
        {"empty value", QStringLiteral("\r\nSill00=\r\nSill01=B\r\n"), "00", "-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find_FreeSillIx(c.text, false), QString::fromLatin1(c.add)) << c.name;
        EXPECT_EQ(Find_FreeSillIx(c.text, true), QString::fromLatin1(c.remove)) << c.name;
    }
}

TEST(AddonRecords, ReaderSeesEverySillAcrossGaps)
{
    // Stored data with a gap loses no sill.
    EXPECT_EQ(indexes(sillsAt({1})), (QList<int>{1}));
    EXPECT_EQ(indexes(sillsAt({0, 2, 99})), (QList<int>{0, 2, 99}));
    EXPECT_TRUE(readSills(QString()).isEmpty());
    // The count spans the gap: two sills, at 0 and 2, give 3. It is therefore not the size of the
    // list from readSills.
    EXPECT_EQ(sillCount(sillsAt({0, 2})), 3);

    // The index ends some keys (Sill_dist00) but sits inside the coordinate keys (Sill00_X1), and
    // the length is stored under the spelling "Lenght". The distance uses a decimal comma, so 45,5
    // must read as 45.5.
    QString text = QStringLiteral(
        "\r\nSill00=SL1(7)\r\nSill_dist00=45,5\r\nSill_Direction00=3\r\nSill_Show00=1\r\n"
        "Sill00_X1=10\r\nSill00_X2=x\r\nSill00_Y1=-4\r\nSill00_Y2=\r\nSill00_Lenght=990\r\n");
    const QList<SillRecord> sills = readSills(text);
    // Must be an ASSERT, since first() on an empty list is not valid.
    ASSERT_EQ(sills.size(), 1);
    const SillRecord& s = sills.first();
    EXPECT_EQ(s.Code, QStringLiteral("SL1(7)"));
    EXPECT_EQ(s.id(), QStringLiteral("SL1"));
    EXPECT_EQ(s.color(), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(s.Dist, 45.5);
    EXPECT_EQ(s.Direction, 3);
    EXPECT_EQ(s.Show, 1);
    EXPECT_EQ(s.X1, 10);
    EXPECT_EQ(s.X2, 0);  // non-numeric reads 0
    EXPECT_EQ(s.Y1, -4);
    EXPECT_EQ(s.Y2, 0);
    EXPECT_EQ(s.Length, 990);
}

TEST(AddonRecords, AddingFillsFirstFreeIndexAndRefuses)
{
    QString text;
    int ix = -1;
    // The code is trimmed before it is stored, and the index used comes back through the last
    // argument, which callers may leave out.
    ASSERT_EQ(addSill(text, QStringLiteral(" SL1 "), 30, 1, 0, &ix), SillWrite::Ok);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(VarGet(QStringLiteral("Sill00"), text), QStringLiteral("SL1"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill_Direction00"), text), QStringLiteral("1"));
    EXPECT_EQ(VarGet(QStringLiteral("Sill_Show00"), text), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(readSills(text).first().Dist, 30);

    // A gap left by older data is filled, and stale coordinates of it go.
    QString gap = sillsAt({0, 2});
    gap = VarSet(QStringLiteral("Sill01_X1"), QVariant(77), gap);
    ASSERT_EQ(addSill(gap, QStringLiteral("N"), 1, 2, 0, &ix), SillWrite::Ok);
    EXPECT_EQ(ix, 1);
    EXPECT_EQ(indexes(gap), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(VarGet(QStringLiteral("Sill01_X1"), gap).isEmpty());

    const QString before = sillsAt({0});
    // A refused add must leave the text exactly as it was, so a copy is kept to compare with.
    QString blank = before;
    EXPECT_EQ(addSill(blank, QStringLiteral("  "), 1, 1, 0), SillWrite::BlankCode);
    EXPECT_EQ(blank, before);

    QString full;
    for (int n = 0; n < kMaxSills; ++n)
        ASSERT_EQ(addSill(full, QStringLiteral("S"), 1, 1, 0), SillWrite::Ok) << n;
    const QString fullBefore = full;
    EXPECT_EQ(addSill(full, QStringLiteral("S"), 1, 1, 0), SillWrite::Full);
    EXPECT_EQ(full, fullBefore);
    EXPECT_EQ(Find_FreeSillIx(full, true), QStringLiteral("99"));
}

TEST(AddonRecords, RemovalAndClearingLeaveNoGap)
{
    // Builds n sills whose values all depend on the index, so a moved sill can be recognised. Sill
    // 2 gets distance 12, direction 3, X1 2 and length 6. Coordinates are written after addSill
    // because adding clears old ones at that index.
    auto full = [](int n) {
        QString t;
        for (int i = 0; i < n; ++i) {
            addSill(t, QStringLiteral("S%1").arg(i), 10 + i, 1 + i % 4, 0);
            writeSillCoordinates(t, i, i, i + 1, i + 2, i + 3, i + 4);
        }
        return t;
    };
    QString text = full(3);
    ASSERT_TRUE(removeLastSill(text));
    EXPECT_EQ(indexes(text), (QList<int>{0, 1}));
    // Removing a sill takes its keys out of the text altogether, rather than leaving them with
    // empty values.
    for (const char* key : {"Sill02", "Sill_dist02", "Sill_Direction02", "Sill_Show02", "Sill02_X1",
                            "Sill02_X2", "Sill02_Y1", "Sill02_Y2", "Sill02_Lenght"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(key))) << key;

    // Highest, not the one below a gap.
    QString gap = sillsAt({0, 2});
    ASSERT_TRUE(removeLastSill(gap));
    EXPECT_EQ(indexes(gap), (QList<int>{0}));
    QString none;
    EXPECT_FALSE(removeLastSill(none));

    // Clearing the middle sill moves the last one down with all its keys.
    QString mid = full(3);
    ASSERT_TRUE(clearSill(mid, 1));
    const QList<SillRecord> sills = readSills(mid);
    ASSERT_EQ(sills.size(), 2);
    EXPECT_EQ(sills[1].Index, 1);
    EXPECT_EQ(sills[1].Code, QStringLiteral("S2"));
    EXPECT_DOUBLE_EQ(sills[1].Dist, 12);
    EXPECT_EQ(sills[1].Direction, 3);
    EXPECT_EQ(sills[1].X1, 2);
    EXPECT_EQ(sills[1].Length, 6);
    EXPECT_FALSE(mid.contains(QStringLiteral("Sill02")));
    EXPECT_FALSE(clearSill(mid, 5));

    // A sill above a gap in old data moves down too, without stale keys.
    QString old = sillsAt({0, 2});
    old = VarSet(QStringLiteral("Sill_dist02"), QVariant(9), old);
    // The sill at 2 moves down by one, to 1; it does not drop into the cleared index 0.
    ASSERT_TRUE(clearSill(old, 0));
    EXPECT_EQ(indexes(old), (QList<int>{1}));
    EXPECT_EQ(VarGet(QStringLiteral("Sill_dist01"), old), QStringLiteral("9"));
    EXPECT_TRUE(VarGet(QStringLiteral("Sill_dist00"), old).isEmpty());
}

TEST(AddonRecords, NetAndBlindKeys)
{
    QString text = QStringLiteral("\r\nOther=1\r\n");
    // Corrections are split at semicolons with a decimal comma: "1;2,5;x" gives 1 and 2.5, then 0
    // for the non-number and 0 for the absent fourth part.
    writeMosquito(text, {QStringLiteral("M1"), QStringLiteral("9016"), QStringLiteral("42"),
                         QStringLiteral("1;2,5;x")});
    MosquitoRecord net = readMosquito(text);
    EXPECT_EQ(net.code(), QStringLiteral("M1(9016)"));
    EXPECT_EQ(net.maxId(), 42);
    EXPECT_EQ(net.corrections(), (AddonCorrections{1, 2.5, 0, 0}));
    clearMosquito(text);
    net = readMosquito(text);
    EXPECT_FALSE(net.present());
    EXPECT_EQ(net.maxId(), std::nullopt);
    // Removal writes the keys empty, leaving their lines.
    EXPECT_TRUE(text.contains(QStringLiteral("Mosquito00Max=\r\n")));
    EXPECT_EQ(VarGet(QStringLiteral("Other"), text), QStringLiteral("1"));

    // A stale Max on a wing without a net means nothing.
    EXPECT_EQ(readMosquito(QStringLiteral("\r\nMosquito00Max=12\r\n")).maxId(), std::nullopt);

    QString cell;
    // Only numbers in brackets count as ids: x is skipped, the bar does not end the list, and the
    // first id, 12, is the lead. With no colour, the code has no bracketed part.
    writeBlind(cell, {QStringLiteral("B1"), QString(), QStringLiteral("(12)(x)(15)|(18)"), QString()});
    const BlindRecord blind = readBlind(cell);
    EXPECT_EQ(blind.code(), QStringLiteral("B1"));
    EXPECT_EQ(blind.groupIds(), (QList<int32_t>{12, 15, 18}));
    EXPECT_EQ(blind.leadId(), 12);
    EXPECT_EQ(blind.corrections(), AddonCorrections{});
    clearBlind(cell);
    EXPECT_FALSE(readBlind(cell).present());
    EXPECT_EQ(readBlind(cell).leadId(), std::nullopt);

    EXPECT_EQ(idListText({3, 6, 9}), QStringLiteral("(3)(6)(9)"));
    // A group without its closing bracket is dropped, so only 3 is left.
    EXPECT_EQ(parseIdList(QStringLiteral("(3)(6")), (QList<int32_t>{3}));
}
