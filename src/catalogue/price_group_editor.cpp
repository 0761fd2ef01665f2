#include "catalogue/price_group_editor.h"
#include "catalogue/editor_texts.h"

#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

namespace vx::catalogue {

namespace {

const QString kGroupWindow = QStringLiteral("Group_Form");

double changed(double old, const PriceChange& c)
{
    return vx::vb::Round(c.percentage ? old + old * c.value / 100 : old + c.value, 2);
}

}  // namespace

EditorDescriptor priceGroupDescriptor()
{
    EditorDescriptor d;
    d.window = kGroupWindow;
    d.table = QStringLiteral("groups");
    EditorField id;
    id.column = QStringLiteral("Id");
    id.box = QStringLiteral("Text(0)");
    id.maxLength = 15;
    EditorField base;
    base.column = QStringLiteral("discount");
    base.box = QStringLiteral("Text(1)");
    base.kind = FieldKind::Number;
    EditorField colour = base;
    colour.column = QStringLiteral("discount1");
    colour.box = QStringLiteral("ColorDisc");
    id.toolTipText = 13;
    base.suffixName = QStringLiteral("Label1(0)");
    base.suffix = QStringLiteral("% base price");
    base.suffixText = 4;
    base.toolTipText = 11;
    colour.suffixName = QStringLiteral("Label1(1)");
    colour.suffix = QStringLiteral("% color price");
    colour.suffixText = 5;
    colour.toolTipText = 12;
    d.fields = {id, base, colour};
    d.ownLabels = true;
    // The Apply frame is the window's own (Group_Form).
    d.controlTexts = {
        {QStringLiteral("Command_new"), 0, 8, {}},
        {QStringLiteral("Check1"), 0, 9, {}},
        {QStringLiteral("Command_Save"), 0, 10, {}},
        {QStringLiteral("DBList1"), 0, 14, {}},
        {QStringLiteral("Comimport2"), 0, 0, QStringLiteral("Import")},
        {QStringLiteral("Frame1"), 3, 0, {}},
        {QStringLiteral("Label1(3)"), 6, 0, {}},
        {QStringLiteral("Label1(2)"), 7, 0, {}},
        {QStringLiteral("Command1"), 18, 0, {}},
    };
    d.newRight = EditorRight::AddScrapGroup;
    d.newText = 15;
    d.saveRight = EditorRight::ChangeScrapGroup;
    d.saveText = 16;
    d.importCode = 13;
    d.importText = 25;
    d.literals.formLoad = QStringLiteral("Error  Group_Form  Form_Load ");
    d.literals.pick = QStringLiteral("Error Group_Form DBList1_Click ");
    d.literals.newClick = QStringLiteral("Error  Group_Form Command_new_Click ");
    d.literals.save = QStringLiteral("Error  Group_Form  Command_save_Click ");
    d.literals.unload = QStringLiteral("Error  Group_Form  Form_Unload ");
    d.literals.import = QStringLiteral("Error Comimport2_Click - ");
    return d;
}

std::unique_ptr<EditorController> makePriceGroupEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(priceGroupDescriptor(), std::move(services));
    // A stored group empties the Id box; the two per-cent boxes keep their text.
    c->saved = [](EditorController& c, bool) { c.boxes[0].clear(); };
    return c;
}

QString Change_Color_Prices(double change, const QString& text, bool is_percentage)
{
    QString t = text;
    const QString crlf = QStringLiteral("\r\n");
    while (t.contains(QStringLiteral("\r\n ")))
        t.replace(QStringLiteral("\r\n "), crlf);
    while (t.contains(QStringLiteral(" \r\n")))
        t.replace(QStringLiteral(" \r\n"), crlf);
    const QStringList lines = t.split(crlf);
    const PriceChange c{change, is_percentage};
    QString out;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // split gives an empty piece after a final CR LF; it is no line.
        if (line.trimmed().isEmpty())
            continue;
        const QString head = line.trimmed().toUpper();
        const int eq = line.indexOf(u'=');
        const QString price = eq < 0 ? QString() : line.mid(eq + 1);
        if (head.startsWith(QStringLiteral("IF ")) || head.startsWith(QStringLiteral("ELSE"))
            || head.startsWith(QStringLiteral("ENDIF")) || eq < 0 || !isNumberText(price)) {
            out += line + crlf;
            continue;
        }
        out += line.left(eq) + u'=' + vx::vb::Str(changed(vx::common::ValNum(price), c)) + crlf;
    }
    return out;
}

bool parsePriceChange(const QString& text, PriceChange& change)
{
    QString s = text.trimmed();
    change = {};
    if (s.isEmpty())
        return true;
    if (s.endsWith(u'%')) {
        change.percentage = true;
        s.chop(1);
    }
    if (!isNumberText(s))
        return false;
    change.value = vx::common::ValNum(s);
    return true;
}

bool Command1_Click(EditorController& c, const QString& baseText, const QString& colorText, ApplyCounts* counts)
{
    if (!c.granted(EditorRight::ChangeDBase)) {
        c.services().logMessage(c.editorText(kNoApplyRight));
        return false;
    }
    PriceChange base, colour;
    if (!parsePriceChange(baseText, base))
        return c.refuse(c.editorText(kNotANumber) + QStringLiteral("BaseDiscC"), QStringLiteral("BaseDiscC"));
    if (!parsePriceChange(colorText, colour))
        return c.refuse(c.editorText(kNotANumber) + QStringLiteral("ColorCDisc"), QStringLiteral("ColorCDisc"));
    // The group of the list's row, not what is typed into the Id box.
    const QString id = c.list().key(c.currentRow());
    if (id.trimmed().isEmpty() || (base.value == 0 && colour.value == 0))
        return false;
    if (c.services().dialogs
        && c.services().dialogs->msgBox(c.text(17) + u' ' + id + QStringLiteral(" ?"), vx::ui::vbYesNo + vx::ui::vbQuestion)
               != vx::ui::vbYes)
        return false;
    ApplyCounts n;
    try {
        vx::db::Database* db = c.database();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("the catalogue is not open"));
        vx::db::Transaction t = db->transaction();
        const struct {
            const char* table;
            int32_t* count;
        } tables[] = {{"wing", &n.wing}, {"Frame", &n.Frame}, {"Beam", &n.Beam}, {"Accessories", &n.Accessories}};
        for (const auto& tb : tables) {
            const QString table = QString::fromLatin1(tb.table);
            QList<QVariantList> rows;
            {
                auto rs = db->openRecordset(QStringLiteral("SELECT rowid, Price, Color FROM [%1] WHERE [Group] = ?").arg(table),
                                            vx::db::RecordsetType::Snapshot, {id});
                for (; !rs->eof(); rs->moveNext())
                    rows << QVariantList{rs->value(0), rs->value(1), rs->value(2)};
            }
            for (const QVariantList& r : std::as_const(rows)) {
                const double price = vx::common::ValNum(r.at(1));
                const QString colours = r.at(2).toString();
                QVariant newPrice = r.at(1);
                QVariant newColours = r.at(2);
                if (base.value != 0 && price > 0)
                    newPrice = changed(price, base);
                if (colour.value != 0 && !colours.trimmed().isEmpty())
                    newColours = Change_Color_Prices(colour.value, colours, colour.percentage);
                if (newPrice == r.at(1) && newColours == r.at(2))
                    continue;
                db->execute(QStringLiteral("UPDATE [%1] SET Price = ?, Color = ? WHERE rowid = ?").arg(table),
                            {newPrice, newColours, r.at(0)});
                ++*tb.count;
            }
        }
        t.commit();
    } catch (const vx::db::DbError& e) {
        c.services().logMessage(QStringLiteral("Error Command1_Click - ") + e.message());
        return false;
    }
    if (counts)
        *counts = n;
    if (n.wing + n.Frame + n.Beam + n.Accessories > 0 && c.services().storedRowsChanged)
        c.services().storedRowsChanged();
    if (c.services().log)
        c.services().log(c.editorText(kRepriced) + QStringLiteral("wing %1, Frame %2, Beam %3, Accessories %4")
                                                       .arg(n.wing)
                                                       .arg(n.Frame)
                                                       .arg(n.Beam)
                                                       .arg(n.Accessories),
                         5000);
    return true;
}

}  // namespace vx::catalogue
