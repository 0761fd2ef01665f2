#include "catalogue/accessory_editor.h"
#include "catalogue/editor_texts.h"

#include "catalogue/profile_editors.h"
#include "common/helpers.h"
#include "common/office/office_output.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/office_error.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QSet>
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"

#include <cmath>

namespace vx::catalogue {

namespace {

const QString kWindow = QStringLiteral("Table_Accessories_Form");

const QStringList kUnits = {QStringLiteral("m"), QStringLiteral("kg"), QStringLiteral("n"), QStringLiteral("m2"),
                            QStringLiteral("l")};

void setAccessoryLook(EditorDescriptor& d)
{
    auto set = [&d](const char* box, const char* label, int labelText, int tip, const char* panel) {
        EditorField& f = d.fields[d.fieldIndex(QString::fromLatin1(box))];
        f.label = QString::fromUtf8(label);
        f.labelText = labelText;
        f.toolTipText = tip;
        f.panel = QString::fromLatin1(panel);
    };
    set("Text1(1)", "", 0, 0, "SSTab2(0)");
    set("HelpFile", "", 0, 14, "SSTab2(1)");
    set("Text1(3)", "", 0, 21, "SSTab1(0)");
    set("DBCombo2", "", 0, 0, "SSTab1(0)");
    set("Combo1(0)", "", 0, 0, "SSTab1(0)");
    set("Combo1(1)", "Calc in", 9, 0, "SSTab1(0)");
    set("Text1(2)", "Relation", 11, 0, "SSTab1(0)");
    set("tColor", "", 0, 25, "SSTab1(1)");
    set("Check2", "Cutting scheme", 7, 20, "");
    set("Combo2", "", 0, 34, "");
    set("Check3", "Gasket", 33, 0, "");
    set("DBCombo3", "Refuse", 10, 24, "Frame1");
    set("DBCombo1", "Group:", 13, 0, "Frame1");
    set(kMachineGroupBox, "Group2", 36, 0, "Frame1");
    set("Text1(4)", "", 0, 22, "");
    d.ownLabels = true;
    d.fields[d.fieldIndex(QStringLiteral("Check3"))].toolTip = QStringLiteral("gasket");
    // The two units of the relation line; the window writes them in.
    d.fields[d.fieldIndex(QStringLiteral("Relation"))].suffix = QStringLiteral("m / kg");
    d.panels = {
        {QStringLiteral("SSTab2(0)"), QStringLiteral("SSTab2"), QStringLiteral("Catalogue"), 6, {}, true, false},
        {QStringLiteral("SSTab2(1)"), QStringLiteral("SSTab2"), QStringLiteral("Help"), 5, {}, true, false},
        {QStringLiteral("SSTab1(0)"), QStringLiteral("SSTab1"), QStringLiteral("Price"), 2, {}, true, false},
        {QStringLiteral("SSTab1(1)"), QStringLiteral("SSTab1"), QStringLiteral("Color"), 27, {}, true, false},
        {QStringLiteral("Frame1"), {}, QStringLiteral("Groups"), 37, {}, true, false},
    };
    d.placement = {QStringLiteral("Text1(0)"), QStringLiteral("Text1(5)"), QStringLiteral("SSTab2(0)"),
                   QStringLiteral("SSTab1(0)"), QStringLiteral("Text1(3)"), QStringLiteral("DBCombo2"),
                   QStringLiteral("Combo1(0)"), QStringLiteral("Combo1(1)"), QStringLiteral("Text1(2)"),
                   QStringLiteral("Check2"), QStringLiteral("Combo2"), QStringLiteral("Check3"),
                   QStringLiteral("Frame1"), QStringLiteral("DBCombo3"), QStringLiteral("DBCombo1"),
                   QString::fromLatin1(kMachineGroupBox), QStringLiteral("Text1(4)")};
    d.controlTexts = {
        {QStringLiteral("Option1(0)"), 12, 0, {}},
        {QStringLiteral("Option1(1)"), 8, 0, {}},
        {QStringLiteral("Command1(0)"), 0, 16, {}},
        {QStringLiteral("Command_Save"), 0, 17, {}},
        {QStringLiteral("Check1"), 0, 18, {}},
        {QStringLiteral("Command_new"), 0, 19, {}},
        {QStringLiteral("DBGrid1"), 0, 23, {}},
        {QStringLiteral("Comimport2"), 0, 26, {}},
    };
}

}  // namespace

QString badColourPriceLine(const QString& text)
{
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& line : lines) {
        const QString head = line.trimmed().toUpper();
        if (head.startsWith(QStringLiteral("IF ")) || head.startsWith(QStringLiteral("ELSE"))
            || head.startsWith(QStringLiteral("ENDIF")))
            continue;
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && !isNumberText(line.mid(eq + 1)))
            return line;
    }
    return QString();
}

bool checkColourLines(EditorController& c)
{
    if (!c.edited(QStringLiteral("Color")))
        return true;
    const QString bad = badColourPriceLine(c.box(QStringLiteral("Color")));
    return bad.isEmpty() || c.refuse(c.editorText(kBadColourLine) + bad, QStringLiteral("tColor"));
}

EditorDescriptor accessoryDescriptor()
{
    EditorDescriptor d;
    d.window = QStringLiteral("Table_Accessories_Form");
    d.table = QStringLiteral("Accessories");
    d.grid = true;
    d.changeIdBox = true;
    d.trimId = true;
    d.fields = {
        field("Id", "Text1(0)", FieldKind::Text, 15),
        field("Name", "Text1(5)", FieldKind::Text, 20),
        field("Catalog", "Text1(1)", FieldKind::Text, 10),
        field("comment", "Text1(4)", FieldKind::Text, 50),
        field("val_kod_m", "Combo1(0)", FieldKind::Text, 0, "m"),
        field("calc_kod_m", "Combo1(1)", FieldKind::Text, 0, "kg"),
        field("Relation", "Text1(2)", FieldKind::Number, 0, "1"),
        field("Price", "Text1(3)", FieldKind::Number, 0, "0"),
        lookup("money", "DBCombo2", "money_group", EditorDb::Config),
        lookup("Group", "DBCombo1", "groups"),
        lookup("Brak_group", "DBCombo3", "Brak_group"),
        field("Color", "tColor", FieldKind::Text, 255),
        field("Cut_Flag", "Check2", FieldKind::Flag, 0, "0"),
        field("cuttingang", "Combo2", FieldKind::Number, 0, "90"),
        field("gasket", "Check3", FieldKind::Flag, 0, "0"),
        field("PDF_Help_File", "HelpFile"),
        lookup("", kMachineGroupBox, "Group2"),
    };
    d.fields[3].multiLine = true;
    d.fields[11].multiLine = true;
    d.fields[4].choices = kUnits;
    d.fields[5].choices = kUnits;
    d.fields[13].choices = {QStringLiteral("90"), QStringLiteral("45")};
    d.newRight = EditorRight::AddDBase;
    d.newText = 29;
    d.saveRight = EditorRight::ChangeDBase;
    d.saveText = 30;
    d.importCode = 5;
    d.importText = 28;
    d.helpDialogText = 32;  // 30 is the Save refusal; a file dialog needs a title of its own
    const QString w = d.window;
    d.literals.formLoad = QStringLiteral("Error  ") + w + QStringLiteral("  Form_Load  - ");
    d.literals.pick = QStringLiteral("Error  ") + w + QStringLiteral("  DBGrid1_RowColChange  - ");
    d.literals.newClick = QStringLiteral("Error  ") + w + QStringLiteral("  Command_new_Click - ");
    d.literals.save = QStringLiteral("Error  ") + w + QStringLiteral("  Command_save_Click - ");
    d.literals.import = QStringLiteral("Error  ") + w + QStringLiteral("  Comimport2_Click - ");
    d.literals.unload = QStringLiteral("Error Form_Unload - ");
    d.literals.order = QStringLiteral("Error  ") + w + QStringLiteral("  Option1_Click  - ");
    setAccessoryLook(d);
    return d;
}

std::unique_ptr<EditorController> makeAccessoryEditor(EditorServices services)
{
    auto c = std::make_unique<EditorController>(accessoryDescriptor(), std::move(services));
    c->extraColumns = {QStringLiteral("Variables")};
    c->check = [](EditorController& c) {
        // What the user typed is checked; a stored value left as shown is not.
        const QString idBox = c.descriptor().fields.at(0).box;
        if (c.edited(0) && !vx::common::testid(c.boxes.at(0)))
            return c.refuse(c.text(31), idBox);
        const QString angle = c.box(QStringLiteral("cuttingang")).trimmed();
        if (c.edited(QStringLiteral("cuttingang")) && !angle.isEmpty()
            && (!isNumberText(angle) || vx::common::ValNum(angle) != std::floor(vx::common::ValNum(angle))))
            return c.refuse(c.editorText(kNotANumber) + QStringLiteral("Combo2"), QStringLiteral("Combo2"));
        return checkColourLines(c) && c.checkListed(QStringLiteral("money"));
    };
    c->compose = [](EditorController& c, const QVariantMap& stored, QVariantMap& values) {
        // Boxes left as shown keep their stored values.
        if (c.edited(QStringLiteral("cuttingang")) && c.box(QStringLiteral("cuttingang")).trimmed().isEmpty())
            values.insert(QStringLiteral("cuttingang"), 90);
        if (c.edited(QString::fromLatin1(kMachineGroupBox)))
            values.insert(QStringLiteral("Variables"),
                          vx::common::VarSet(QStringLiteral("Group2"), c.box(QString::fromLatin1(kMachineGroupBox)),
                                             stored.value(QStringLiteral("Variables")).toString()));
    };
    c->shown = [](EditorController& c, const QVariantMap& row) {
        c.setBox(QString::fromLatin1(kMachineGroupBox),
                 vx::common::VarGet(QStringLiteral("Group2"), row.value(QStringLiteral("Variables")).toString()));
    };
    c->newDefaults = [](EditorController& c) {
        const int money = c.descriptor().fieldIndex(QStringLiteral("money"));
        const QString euro = QStringLiteral("€");
        c.boxes[money] = c.lookups.value(money).contains(euro) ? euro : c.services().state->CurrencyText;
    };
    return c;
}

bool Command_search_id_Click(EditorController& c)
{
    const QString typed = c.boxes.at(0);
    const QStringList& keys = c.list().keys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).startsWith(typed, Qt::CaseInsensitive)) {
            c.pick(i);
            return true;
        }
    return false;
}

void Option1_Click(EditorController& c, bool byName)
{
    const QString& literal = c.descriptor().literals.order;
    if (byName)
        c.setListOrder(QStringLiteral("Name"), QStringLiteral("Name"), literal);
    else
        c.setListOrder(QStringLiteral("Id"), QString(), literal);
    // Currencies and scrap groups saved in their own windows meanwhile.
    c.requeryLookups({QStringLiteral("money"), QStringLiteral("Brak_group")}, literal);
}

}  // namespace vx::catalogue

namespace vx::catalogue {

bool Command_import_from_xls_Click(EditorController& c, WorkbookImportCounts* counts)
{
    const EditorServices& s = c.services();
    if (!c.granted(EditorRight::AddDBase)) {
        s.logMessage(c.text(28));
        return false;
    }
    if (!s.dialogs || !s.office)
        return false;
    // Like the catalogue's other workbook imports, the dialog starts in the
    // reports folder, where the program leaves its workbooks.
    const QString path = s.dialogs->openFileName(
        QStringLiteral("Open"), s.office->reportsFolder,
        QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls);;All files (*)"));
    if (path.isEmpty())
        return false;
    vx::common::SheetBook book, document;
    try {
        vx::common::SheetOpen(*s.office, book, path, document);
    } catch (const vx::office::OfficeError& e) {
        s.logMessage(QStringLiteral("Error ") + kWindow + QStringLiteral("  Command_import_from_xls_Click - ")
                     + QFileInfo(path).fileName() + QStringLiteral(": ") + e.text());
        return false;
    }
    return Load_Accessories(c, book, counts);
}

bool Load_Accessories(EditorController& c, vx::common::SheetBook& book, WorkbookImportCounts* counts)
{
    const EditorServices& s = c.services();
    auto cell = [&](int32_t column, int32_t row) -> QString {
        return vx::common::SheetGetCell(*s.office, book, 1, column, row, false).toString();
    };
    auto trace = [&](const QString& line) {
        if (s.trace)
            s.trace(line);
    };
    WorkbookImportCounts n;
    QStringList skipped;
    try {
        vx::db::Database* db = c.database();
        if (!db)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("the catalogue is not open"));
        vx::db::Transaction t = db->transaction();
        // The table compares Ids without letter case.
        QSet<QString> known;
        {
            auto rs = db->openRecordset(QStringLiteral("SELECT Id FROM Accessories"), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                known.insert(rs->value(0).toString().toCaseFolded());
        }
        for (int32_t row = 1;; ++row) {
            const QString id = cell(0, row).trimmed();
            if (id.isEmpty())
                break;
            ++n.checked;
            trace(QStringLiteral("Checked ") + id);
            // The Save's Id rule holds for imported rows too.
            if (!vx::common::testid(id) || id.size() > c.descriptor().fields.at(0).maxLength) {
                ++n.skipped;
                skipped << c.editorText(kRowSkipped) + QString::number(row + 1) + QStringLiteral(": ") + id;
                continue;
            }
            if (known.contains(id.toCaseFolded()))
                continue;
            trace(QStringLiteral("Added ") + id);
            db->execute(QStringLiteral("INSERT INTO Accessories (Id, Catalog, Name, val_kod_m, Relation, Price, money, "
                                       "calc_kod_m, comment, del_flag) VALUES (?, ?, ?, 'n', 1, 1, ?, 'n', ?, 0)"),
                        {id, cell(1, row).left(10), cell(2, row).left(20), s.state->CurrencyText, cell(3, row).left(50)});
            known.insert(id.toCaseFolded());
            ++n.added;
        }
        t.commit();
    } catch (const vx::db::DbError& e) {
        s.logMessage(QStringLiteral("Error ") + kWindow + QStringLiteral("  Load_Accessories - ") + e.message());
        return false;
    }
    for (const QString& line : std::as_const(skipped))
        s.logMessage(line);
    if (s.log)
        s.log(c.editorText(kImported) + QStringLiteral("%1 / %2").arg(n.added).arg(n.checked), 5000);
    if (counts)
        *counts = n;
    // The added ids are listed; the record being edited stays in its boxes.
    c.requeryList();
    return n.added > 0;
}

}  // namespace vx::catalogue
