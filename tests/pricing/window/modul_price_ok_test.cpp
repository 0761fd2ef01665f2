// The module price window's OK over a module as a save leaves it: what
// nobody edited stays as stored, in the module and in its extra charges;
// an edit writes what it changed.

#include "modul_price_fixture.h"

#include "model/module_marks.h"
#include "pricing/window/Modul_price_form.h"

#include <QPlainTextEdit>
#include <QPushButton>

using vx::pricing::ModulPriceModel;

namespace vx::test {
namespace {

class ModulPriceOk : public ModulPriceFixture {
protected:
    void SetUp() override
    {
        ModulPriceFixture::SetUp();
        // A comment typed over two lines, the proposed period taken, extra
        // money of charges entered elsewhere, and a save that marked nothing.
        sf.s.record.comment = QStringLiteral("ул. Ленина 5\r\nкв. 7");
        sf.s.record.Modul_MakePeriod = QStringLiteral("10");
        sf.s.record.Add_money = 12.045678901234567;
        ASSERT_TRUE(model::Modul_save(sf.ctx, sf.s));
        ASSERT_TRUE(catalogue::Set_IsErrors(*sf.offers, 41, 1, 0));
        sf.offers->execute(QStringLiteral(
            "INSERT INTO AddCostsList (offerid, modulid, id, name, comment, Price, money, del_flag, variables, bType) VALUES "
            "(41, 1, 'MOUNT', NULL, NULL, 12.345678901234567, NULL, NULL, NULL, NULL), "
            "(41, 1, 'CRANE', 'Crane', 'on' || char(13, 10) || 'site', -0.30000000000000004, '', 0, '', 0), "
            "(41, 1, 'ZERO', '', NULL, 0, '', 0, NULL, 0)"));
    }
    Rows charges() { return dumpRows(*sf.offers, QStringLiteral("SELECT * FROM AddCostsList ORDER BY idx")); }
};

// OK (and Apply) of the window nobody edited: the comment keeps its CR LF,
// the charges their Null texts, exact amounts and the row of amount 0, the
// module its extra money, rows and date, and the setting "Module Robot" is
// not written.
TEST_F(ModulPriceOk, AnUneditedOkChangesNothingStored)
{
    pricing::Modul_price_form* shown = nullptr;
    pricing::ModulPriceServices s = services();
    // The program's save reloads the window that saved.
    s.saveModule = [this, &shown] {
        const bool ok = model::Modul_save(sf.ctx, sf.s);
        if (ok)
            catalogue::Set_IsErrors(*sf.offers, 41, 1, 0);
        if (shown)
            shown->reload();
        return ok;
    };
    pricing::Modul_price_form w(s, {});
    shown = &w;
    w.reload();
    w.show();
    const Rows before = sf.offersState();
    const Rows chargesBefore = charges();
    const model::ModuleRecord record = sf.s.record;
    EXPECT_EQ(w.comment->toPlainText(), QStringLiteral("ул. Ленина 5\nкв. 7"));
    EXPECT_FALSE(w.hasUnsavedEdits());

    EXPECT_TRUE(w.applyEdits());
    w.OK_Command->click();
    EXPECT_EQ(sf.offersState(), before);
    EXPECT_EQ(sf.s.record, record);
    EXPECT_FALSE(settings.contains(QStringLiteral("Module Robot")));

    // A comment typed anew is stored with CR LF line ends.
    w.show();
    w.comment->setPlainText(QStringLiteral("north\nwall"));
    EXPECT_TRUE(w.hasUnsavedEdits());
    w.OK_Command->click();
    EXPECT_EQ(stored("comment").toString(), QStringLiteral("north\r\nwall"));
    EXPECT_EQ(charges(), chargesBefore);
}

// An amount typed into one charge writes that amount and the module's new
// extra money, dated; the charge's other values (its Null texts) and the
// other charges stay as stored.
TEST_F(ModulPriceOk, AnEditWritesOnlyWhatItChanged)
{
    m->Form_Load();
    const Rows before = charges();
    ASSERT_EQ(before.size(), 3u);
    sf.clock = sf.clock.addDays(1);
    m->MSFlexGrid1_Click(0, ModulPriceModel::ColAmount);
    m->amountEdited(QStringLiteral("20"), false);
    ASSERT_TRUE(m->OK_Command_Click());
    const Rows after = charges();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], QString::fromStdString(before[0]).replace(QStringLiteral("Price=12.345678901234567"),
                                                                  QStringLiteral("Price=20")).toStdString());
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    // 20 - 0.3: the charges' total, rounded to cents, is the extra money.
    EXPECT_EQ(stored("Add_money").toDouble(), 19.7);
    EXPECT_EQ(stored("moddate").toString(), QStringLiteral("06.03.2026 14:30:00"));
}

}  // namespace
}  // namespace vx::test
