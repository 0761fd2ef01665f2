/*
 * Runs an editor window over one table as its descriptor says. Form_Load reads the look-up lists
 * and the keys and picks a row; showRow reads that row, fills the boxes and keeps a copy of the
 * stored values, the boxes and the mark. edited() compares the boxes with that copy, and
 * Command_Save_Click relies on it to decide which limits to check and which values to write back
 * untouched, while the stored values show whether the row changed meanwhile. The reading helpers
 * throw DbError, and the steps that call them catch it and log a line. Form_Unload finally deletes
 * the marked rows.
 */
#include "catalogue/editor/editor_controller.h"

#include "catalogue/substitution/substitution_lookup.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QLocale>
#include <cmath>

namespace vx::catalogue {

namespace {

// Framework texts (kEditorTexts).
enum EditorText {
    // These are text numbers looked up under kEditorTexts, and a window's check may pass one as a
    // plain number (the colour editor uses 3), so renumbering changes messages elsewhere.
    kChangedSinceShown = 1,
    kIdChanged = 2,
    kNotANumber = 3,
    kTooLong = 4,
    kImportNotBuilt = 5,
    kNotListed = 6,
};

// Null equals only Null, so a column that went from Null to an empty text counts as changed.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString quoted(const QString& name) { return u'[' + name + u']'; }

// A stored mark or tick: a Yes/No column reads as true or false, an Integer
// one as 1 (or the former engine's -1) or 0; Null is clear.
bool storedFlag(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return vx::common::ValNum(v) != 0;
}

}  // namespace

int errorNumber(const vx::db::DbError& e)
{
    using K = vx::db::DbError::Kind;
    // The switch has no default, so a compiler that warns about unhandled enumerators points out a
    // new Kind; until it gets a case it is reported as 3000.
    switch (e.kind()) {
    case K::FileMissing: return 3024;
    case K::NotADatabase: return 3343;
    case K::Locked: return 3260;
    case K::ReadOnly: return 3027;
    case K::FieldTooSmall: return 3163;
    case K::Required: return 3315;
    case K::DuplicateKey: return 3022;
    case K::NoCurrentRecord: return 3021;
    case K::NotInEditMode: return 3020;
    case K::NoSuchTable: return 3078;
    case K::NoSuchField: return 3265;
    case K::NoSuchIndex: return 3800;
    case K::Corrupt: return 3049;
    case K::Io: return 3043;
    case K::DiskFull: return 3026;
    case K::Sql: return 3000;
    }
    return 3000;
}

bool isNumberText(const QString& text)
{
    QString s = text.trimmed();
    // A text with both separators, such as 1.234,5, is refused; 1,234 alone reads as 1.234,
    // because a lone comma is taken as the decimal one.
    if (s.isEmpty() || (s.contains(u',') && s.contains(u'.')))
        return false;
    s.replace(u',', u'.');
    for (QChar c : std::as_const(s))
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(v);
}

// Changes only what is shown. A stored 42.00 appears as 42, and because the box then equals its
// shown copy, Save writes 42.00 back.
QString numberTextShown(const QString& stored)
{
    return isNumberText(stored) ? vx::vb::Str(vx::common::ValNum(stored)) : stored;
}

EditorController::EditorController(EditorDescriptor descriptor, EditorServices services)
    : m_d(std::move(descriptor)), m_s(std::move(services)), m_list(std::make_unique<EditorListModel>())
{
    // One box per field from the start, so an index that fieldIndex finds is valid for boxes.
    // m_shownBoxes stays empty until a row is shown.
    boxes = QStringList(m_d.fields.size(), QString());
}

EditorController::~EditorController() = default;

bool EditorController::edited(int i) const
{
    // A column the descriptor lacks arrives as a negative index and counts as not edited;
    // checkListed depends on this to return before it uses the index.
    if (i < 0 || i >= boxes.size())
        return false;  // no such box
    return NewRecord || i >= m_shownBoxes.size() || boxes.at(i) != m_shownBoxes.at(i);
}

bool EditorController::hasUnsavedEdits() const
{
    if (mark != m_shownMark)
        return true;
    // edited() cannot serve here, as it calls every box of a new record edited; the copy New took
    // tells typed text from its defaults.
    if (NewRecord)
        return boxes != m_newBoxes;
    return !m_shownKey.isEmpty() && boxes != m_shownBoxes;
}

bool EditorController::checkListed(const QString& column)
{
    const int i = m_d.fieldIndex(column);
    if (!edited(i) || lookups.value(i).contains(boxes.at(i)))
        return true;
    // Another window may have added the entry since the list was read.
    if (i >= 0 && !m_d.fields.at(i).lookupTable.isEmpty()) {
        try {
            lookups.insert(i, readLookup(m_d.fields.at(i)));
        } catch (const vx::db::DbError&) {
            // The refusal below says what the list lacks.
        }
        if (lookups.value(i).contains(boxes.at(i)))
            return true;
    }
    return refuse(editorText(kNotListed) + boxes.at(i), m_d.fields.at(i).box);
}

QString EditorController::box(const QString& column) const
{
    const int i = m_d.fieldIndex(column);
    return i < 0 ? QString() : boxes.at(i);
}

void EditorController::setBox(const QString& column, const QString& text)
{
    const int i = m_d.fieldIndex(column);
    if (i >= 0)
        boxes[i] = text;
}

bool EditorController::granted(EditorRight right) const
{
    const vx::common::UserRights& r = m_s.state->Rights;
    switch (right) {
    case EditorRight::None: return true;
    case EditorRight::AddDBase: return r.AddDBase != 0;
    case EditorRight::ChangeDBase: return r.ChangeDBase != 0;
    case EditorRight::AddScrapGroup: return r.AddScrapGroup != 0;
    case EditorRight::ChangeScrapGroup: return r.ChangeScrapGroup != 0;
    }
    return false;
}

// Lends a pointer that ProgramState owns; it may be null, which require() turns into a DbError.
vx::db::Database* EditorController::database() const
{
    vx::common::ProgramState& st = *m_s.state;
    switch (m_d.db) {
    case EditorDb::Catalogue: return st.CatalogDb.get();
    case EditorDb::Glazing: return st.GlazingDb.get();
    case EditorDb::Config: return st.ConfigDb.get();
    }
    return nullptr;
}

// Gives back false so that a check can end with return c.refuse(...), which logs the reason and
// sends the focus to the box in one step.
bool EditorController::refuse(const QString& message, const QString& box)
{
    m_s.logMessage(message);
    focus = box;
    return false;
}

void EditorController::fail(const QString& literal, const QString& description)
{
    m_s.logMessage(literal + description);
}

namespace {
vx::db::Database& require(vx::db::Database* db)
{
    if (!db)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("the database is not open"));
    return *db;
}
}  // namespace

QStringList EditorController::readLookup(const EditorField& f) const
{
    vx::common::ProgramState& st = *m_s.state;
    vx::db::Database* db = f.lookupDb == EditorDb::Config    ? st.ConfigDb.get()
                           : f.lookupDb == EditorDb::Glazing ? st.GlazingDb.get()
                                                              : st.CatalogDb.get();
    QStringList values;
    auto rs = require(db).openRecordset(QStringLiteral("SELECT Id FROM %1 ORDER BY rowid").arg(quoted(f.lookupTable)),
                                        vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        values << rs->value(0).toString();
    return values;
}

void EditorController::readKeys()
{
    m_list->requery(require(database()), m_d.table, m_orderBy, m_display);
}

void EditorController::setListOrder(const QString& orderBy, const QString& display, const QString& literal)
{
    // Kept before the read, so a failed read does not lose the chosen order: the next requery
    // tries it again.
    m_orderBy = orderBy;
    m_display = display;
    try {
        readKeys();
        m_current = m_list->rowOf(m_shownKey);
    } catch (const vx::db::DbError& e) {
        fail(literal.isEmpty() ? m_d.literals.pick : literal, e.message());
    }
}

void EditorController::columnRewritten(const QString& column, const std::function<QString(const QString&)>& rewrite)
{
    // Three copies have to change together. With an old m_shownValues the next Save would see a
    // foreign change and refuse; with an old m_shownBoxes the box would count as edited though
    // nobody typed. A Null stays Null.
    for (auto it = m_shownValues.begin(); it != m_shownValues.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0 && !it.value().isNull())
            it.value() = rewrite(it.value().toString());
    const int i = m_d.fieldIndex(column);
    if (i < 0)
        return;
    if (i < m_shownBoxes.size())
        m_shownBoxes[i] = rewrite(m_shownBoxes.at(i));
    if (i < boxes.size())
        boxes[i] = rewrite(boxes.at(i));
}

void EditorController::requeryLookups(const QStringList& columns, const QString& literal)
{
    try {
        // The first failing table ends the loop: lists before it are new, the later ones keep
        // their old entries. Fields with fixed choices are left alone.
        for (const QString& column : columns)
            if (const int i = m_d.fieldIndex(column); i >= 0 && !m_d.fields.at(i).lookupTable.isEmpty())
                lookups.insert(i, readLookup(m_d.fields.at(i)));
    } catch (const vx::db::DbError& e) {
        fail(literal.isEmpty() ? m_d.literals.pick : literal, e.message());
    }
}

QVariantMap EditorController::readRow(vx::db::Database& db, const QString& key, const QStringList& columns) const
{
    QStringList cols;
    for (const QString& c : columns)
        cols << quoted(c);
    // The column list is not empty, as writtenColumns() always adds del_flag, so the comma after
    // Id is valid. Only the key is bound as a parameter.
    auto rs = db.openRecordset(QStringLiteral("SELECT Id, %1 FROM %2 WHERE Id = ?").arg(cols.join(u", "), quoted(m_d.table)),
                               vx::db::RecordsetType::Snapshot, {key});
    QVariantMap row;
    if (rs->eof())
        return row;
    row.insert(QStringLiteral("Id"), rs->value(0));
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i), rs->value(i + 1));
    return row;
}

QStringList EditorController::writtenColumns() const
{
    QStringList cols;
    // Field 0 is the Id, which an INSERT writes separately and an UPDATE does not write at all.
    for (int i = 1; i < m_d.fields.size(); ++i)
        if (!m_d.fields.at(i).column.isEmpty())
            cols << m_d.fields.at(i).column;
    // extraColumns belong to the row that is read, so a change in one of them also makes Save
    // refuse.
    cols << QStringLiteral("del_flag") << extraColumns;
    return cols;
}

void EditorController::Form_Load()
{
    // Run again on the open window (the import window's refresh), a new
    // record being typed stays new with its boxes: only the list is read again.
    if (NewRecord) {
        requeryList();
        return;
    }
    // Read before m_current is reset below, since the old position gives the key to return to.
    const QString keep = m_list->key(m_current);
    // Run again on the open window (the import window's refresh), the shown
    // row keeps what was typed into it and not saved.
    QMap<int, QString> typed;
    const QString typedKey = m_shownKey;
    for (int i = 0; !typedKey.isEmpty() && i < boxes.size(); ++i)
        if (edited(i))
            typed.insert(i, boxes.at(i));
    const bool markTyped = !typedKey.isEmpty() && mark != m_shownMark;
    const bool typedMark = mark;
    NewRecord = false;
    m_current = -1;
    // With no shown key, a load that stops early leaves nothing to save into: Save then answers No
    // current record.
    m_shownKey.clear();
    m_shownValues.clear();
    m_shownBoxes.clear();
    vx::common::ProgramState& st = *m_s.state;
    if (st.CatalogDbPath.isEmpty()) {
        m_list->clear();
        if (!m_d.literals.formLoad.isEmpty())
            fail(m_d.literals.formLoad, QString());
        return;
    }
    try {
        lookups.clear();
        for (int i = 0; i < m_d.fields.size(); ++i) {
            const EditorField& f = m_d.fields.at(i);
            if (!f.choices.isEmpty())
                lookups.insert(i, f.choices);
            if (!f.lookupTable.isEmpty())
                lookups.insert(i, readLookup(f));
        }
        readKeys();
    } catch (const vx::db::DbError& e) {
        m_list->clear();
        fail(m_d.literals.formLoad, e.message());
        return;
    }
    // The list stays on its row when the import window loads it again.
    const int row = keep.isEmpty() ? 0 : std::max(0, m_list->rowOf(keep));
    if (m_list->rowCount() > 0)
        pick(row);
    // Typed text is put back only on the row it was typed into; when that row is gone, the list
    // has moved to another one, which must not receive it.
    if (typedKey.isEmpty() || m_shownKey != typedKey)
        return;
    // The restored boxes still count as edited, since pick() has just renewed the shown copy from
    // the database.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        if (it.key() < boxes.size())
            boxes[it.key()] = it.value();
    if (markTyped)
        mark = typedMark;
}

void EditorController::showRow(const QString& key)
{
    vx::db::Database& db = require(database());
    QStringList cols = writtenColumns();
    const QVariantMap row = readRow(db, key, cols);
    // Thrown before any box is touched, so the boxes keep their earlier content.
    if (row.isEmpty())
        throw vx::db::DbError(vx::db::DbError::Kind::NoCurrentRecord, QStringLiteral("the row is no longer there"));
    for (int i = 0; i < m_d.fields.size(); ++i) {
        const EditorField& f = m_d.fields.at(i);
        if (f.column.isEmpty())
            continue;
        // The map's keys are case-sensitive and a descriptor may spell the key column id, as the
        // colours do, so field 0 is read under the name readRow() gave it.
        const QVariant v = i == 0 ? row.value(QStringLiteral("Id")) : row.value(f.column);
        if (f.kind == FieldKind::Flag)
            boxes[i] = storedFlag(v) ? QStringLiteral("1") : QStringLiteral("0");
        else if (f.kind == FieldKind::Number && !v.isNull())
            boxes[i] = vx::vb::Str(vx::common::ValNum(v));  // the system's notation: 2,5 where the separator is a comma
        else if (f.numberText)
            boxes[i] = numberTextShown(v.toString());
        else
            boxes[i] = v.toString();
    }
    mark = storedFlag(row.value(QStringLiteral("del_flag")));
    m_shownKey = row.value(QStringLiteral("Id")).toString();
    m_shownValues = row;
    showChangeId(m_shownKey, row.value(QStringLiteral("Color")).toString());
    // The hook runs before the copies below are taken, so what it puts into the boxes is not
    // mistaken for typing.
    if (shown)
        shown(*this, row);
    m_shownBoxes = boxes;
    m_shownMark = mark;
}

void EditorController::showChangeId(const QString& id, const QString& colourText)
{
    if (!m_d.changeIdBox)
        return;
    TextChangeID = updateChangeIDInfo(*m_s.state, id, colourText, [this](const QString& m) { m_s.logMessage(m); });
}

void EditorController::pick(int row)
{
    // A pick ends the new state: the boxes show a stored row again.
    NewRecord = false;
    if (row < 0 || row >= m_list->rowCount())
        return;
    m_current = row;
    try {
        showRow(m_list->key(row));
    } catch (const vx::db::DbError& e) {
        fail(m_d.literals.pick, e.message());
    }
}

void EditorController::Command_new_Click()
{
    focus = m_d.fields.at(0).box;
    if (!granted(m_d.newRight)) {
        m_s.logMessage(text(m_d.newText));
        return;
    }
    // m_shownKey and m_shownValues still hold the row shown before; from here on NewRecord keeps
    // Save's own steps from using them.
    NewRecord = true;
    for (int i = 0; i < m_d.fields.size(); ++i)
        if (!m_d.fields.at(i).keepOnNew)
            boxes[i] = m_d.fields.at(i).newText;
    // A new row starts unmarked, so it is not purged unseen.
    mark = false;
    if (newDefaults)
        newDefaults(*this);
    // Taken after newDefaults, so an untouched new record reports no unsaved edits.
    m_newBoxes = boxes;
    m_shownMark = mark;
}

void EditorController::Check1_Click()
{
    // Only the memory changes here. Save writes the mark, and the row itself is deleted by the
    // purge in Form_Unload.
    mark = !mark;
    if (m_d.markMovesFocus)
        focus = m_d.fields.at(0).box;
}

QVariantMap EditorController::rowValues(const QVariantMap& stored)
{
    QVariantMap values;
    for (int i = 1; i < m_d.fields.size(); ++i) {
        const EditorField& f = m_d.fields.at(i);
        if (f.column.isEmpty())
            continue;
        // What the user left as shown goes back as it was read, to the byte.
        if (!edited(i) && m_shownValues.contains(f.column)) {
            values.insert(f.column, m_shownValues.value(f.column));
            continue;
        }
        switch (f.kind) {
        case FieldKind::Text: values.insert(f.column, boxes.at(i)); break;
        case FieldKind::Number: values.insert(f.column, vx::common::ValNum(boxes.at(i))); break;
        case FieldKind::Flag: values.insert(f.column, boxes.at(i) == u"1" ? 1 : 0); break;
        }
    }
    // A mark left as shown goes back as it was stored (true, -1 or 1).
    const QString mk = QStringLiteral("del_flag");
    // Compared as flags, not as values: a stored -1 with the mark still set goes back as -1, while
    // a mark the user cleared is written as 0.
    if (!NewRecord && m_shownValues.contains(mk) && storedFlag(m_shownValues.value(mk)) == mark)
        values.insert(mk, m_shownValues.value(mk));
    else
        values.insert(mk, mark ? 1 : 0);
    if (compose)
        compose(*this, stored, values);
    return values;
}

bool EditorController::Command_Save_Click()
{
    const EditorField& idField = m_d.fields.at(0);
    if (m_d.saveMovesFocus)
        focus = idField.box;
    if (!granted(m_d.saveRight)) {
        m_s.logMessage(text(m_d.saveText));
        return false;
    }
    if (m_d.trimId && edited(0))
        boxes[0] = boxes.at(0).trimmed();
    // Remembered here because NewRecord is cleared before the saved hook is told whether the row
    // was added.
    const bool isNew = NewRecord;
    if (!isNew && m_shownKey.isEmpty()) {
        // No row to write into (an empty table): said as the row's opening
        // fails, before the checks could refuse a box of the empty record.
        fail(m_d.literals.save, QStringLiteral("No current record."));
        return false;
    }
    // Runs before the Id and length tests, so they judge the boxes as the check has cleaned them.
    if (check && !check(*this))
        return false;
    if (!isNew && boxes.at(0) != m_shownKey)
        return refuse(editorText(kIdChanged) + m_shownKey, idField.box);
    for (int i = 0; i < m_d.fields.size(); ++i) {
        // A box's limit holds for what the user typed: a stored text left
        // as it is goes back whole (the column's width is the hard limit).
        if (!edited(i))
            continue;
        const EditorField& f = m_d.fields.at(i);
        if (f.maxLength > 0 && boxes.at(i).size() > f.maxLength)
            return refuse(editorText(kTooLong) + f.box, f.box);
        if (f.kind == FieldKind::Number && !boxes.at(i).trimmed().isEmpty() && !isNumberText(boxes.at(i)))
            return refuse(editorText(kNotANumber) + f.box, f.box);
    }

    const QString key = isNew ? boxes.at(0) : m_shownKey;
    try {
        vx::db::Database& db = require(database());
        // The re-read and the write share this transaction, so that the row compared is the row
        // overwritten.
        vx::db::Transaction t = db.transaction();
        QVariantMap stored;
        if (!isNew) {
            stored = readRow(db, m_shownKey, writtenColumns());
            // An empty map means the row was deleted meanwhile, which is refused like a change.
            bool same = !stored.isEmpty();
            for (auto it = m_shownValues.cbegin(); same && it != m_shownValues.cend(); ++it)
                same = sameValue(stored.value(it.key()), it.value());
            if (!same) {
                t.rollback();
                return refuse(editorText(kChangedSinceShown), idField.box);
            }
        }
        const QVariantMap values = rowValues(stored);
        QStringList cols;
        QVariantList params;
        // Names and values are collected in one pass, so both lists have the same order, which the
        // positional parameters below need.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << quoted(it.key());
            params << it.value();
        }
        if (isNew) {
            // One more mark than columns, for the Id: three columns give four marks, and the key
            // goes in front of the values to match.
            QStringList marks(cols.size() + 1, QStringLiteral("?"));
            params.prepend(key);
            db.execute(QStringLiteral("INSERT INTO %1 (Id, %2) VALUES (%3)")
                           .arg(quoted(m_d.table), cols.join(u", "), marks.join(u", ")),
                       params);
        } else {
            // The stored Id is never rewritten: modules, kits and texts name the row by it.
            QStringList sets;
            for (const QString& c : std::as_const(cols))
                sets << c + QStringLiteral(" = ?");
            params << key;
            db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(quoted(m_d.table), sets.join(u", ")), params);
        }
        t.commit();
    } catch (const vx::db::DbError& e) {
        NewRecord = false;
        // A duplicateText of 0 means the window has no line of its own for a repeated key; the
        // failure then goes into the general line below.
        if (m_d.duplicateText && e.kind() == vx::db::DbError::Kind::DuplicateKey)
            return refuse(key + text(m_d.duplicateText), idField.box);
        // The number follows the message without a gap, for example 3315 for a Required failure.
        fail(m_d.literals.save, m_d.failureNumber ? e.message() + QString::number(errorNumber(e)) : e.message());
        return false;
    }
    NewRecord = false;
    // The write is already committed, so a failure to read the row back is only logged and the
    // Save still counts as done.
    try {
        if (isNew) {
            readKeys();
            m_current = m_list->rowOf(key);
        }
        // The row as now stored is what the next Save compares with.
        showRow(key);
    } catch (const vx::db::DbError& e) {
        fail(m_d.literals.save, e.message());
    }
    if (!m_d.grid)
        focus = QStringLiteral("DBList1");
    showChangeId(boxes.at(0), box(QStringLiteral("Color")));
    if (saved) {
        saved(*this, isNew);
        // What the hook shows after a save (a price group's emptied Id) is
        // no edit of the user's: closing then asks nothing.
        m_shownBoxes = boxes;
    }
    return true;
}

bool EditorController::chooseColour(const QString& column)
{
    if (!m_s.dialogs || m_d.fieldIndex(column) < 0)
        return false;
    int chosen = 0;
    if (!m_s.dialogs->chooseColor(text(m_d.colourDialogText), lastChosenColour, &chosen))
        return false;
    lastChosenColour = chosen;
    setBox(column, QString::number(chosen));
    return true;
}

void EditorController::importClick()
{
    if (m_d.importCode == 0)
        return;  // the window has no import button
    // Importing asks for AddDBase whatever rights the descriptor names for New and Save.
    if (!granted(EditorRight::AddDBase)) {
        m_s.logMessage(text(m_d.importText));
        return;
    }
    if (!m_s.openImport) {
        m_s.logMessage(editorText(kImportNotBuilt));
        return;
    }
    m_s.openImport(m_d.importCode, *this);
}

// Returns true only when a purge was committed. granted() says yes to EditorRight::None, so None
// is ruled out by name in the rights test; otherwise a window without rights set would let
// everyone delete.
bool EditorController::Form_Unload()
{
    if (!m_d.purges)
        return false;
    // Only a holder of one of the window's rights may remove rows.
    if (!(granted(m_d.newRight) && m_d.newRight != EditorRight::None)
        && !(granted(m_d.saveRight) && m_d.saveRight != EditorRight::None))
        return false;
    try {
        vx::db::Database& db = require(database());
        vx::db::Transaction t = db.transaction();
        QStringList tables{m_d.table};
        tables << m_d.alsoPurged;
        // Each table needs a del_flag column. A row whose mark is Null stays, since Null <> 0 is
        // not true in SQL.
        for (const QString& table : std::as_const(tables))
            db.execute(QStringLiteral("DELETE FROM %1 WHERE del_flag <> 0").arg(quoted(table)));
        t.commit();
    } catch (const vx::db::DbError& e) {
        fail(m_d.literals.unload.isEmpty() ? QStringLiteral("Error Form_Unload - ") : m_d.literals.unload, e.message());
        return false;
    }
    if (purged)
        purged(*this);
    return true;
}

}  // namespace vx::catalogue
