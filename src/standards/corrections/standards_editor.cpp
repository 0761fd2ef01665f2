/*
 * Runs the list of standards and the one being edited against the Standart table. selectRow is the
 * common path: it copies a row into the tree and the boxes, and reload, save, deleteCurrent and
 * update end in it once they succeed. Edits stay in the tree and the boxes until save writes them.
 * m_loadedName ties them to their row, m_isNew marks an edit that has no row yet, and m_storedRow
 * keeps the loaded columns so that refreshList can tell whether the row has changed since. The
 * writing methods check rights and input first, then work in one transaction and report a refusal
 * through say.
 */
#include "standards/corrections/standards_editor.h"

#include "common/value_text.h"
#include "standards/corrections/standard_update.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::standards::corrections {

namespace {

constexpr int kNameWidth = 50;  // Standart.Name is Text(50)

// The coefficient box: empty is 0, otherwise a number with either separator.
std::optional<double> coefficientOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // The point is tried first; "1,5" gets its second chance with the comma. Text that neither
    // reading accepts gives nullopt, which save refuses, so it is not mistaken for the 0 of an
    // empty box.
    if (auto v = vx::common::parseNumber(t, u'.'))
        return v;
    return vx::common::parseNumber(t, u',');
}

}  // namespace

StandardsEditor::StandardsEditor(vx::db::Database& catalog, EditorRights rights, Labels labels, Hooks hooks)
    : m_db(catalog)
    , m_rights(rights)
    , m_labels(labels)
    , m_hooks(std::move(hooks))
    , m_tree(labels)
{
    // Without a label function from the caller, the tree's own is used, so say can call m_labels
    // without a test.
    if (!m_labels)
        m_labels = m_tree.labels();
}

void StandardsEditor::say(int number, const QString& detail)
{
    // The message is kept even without a log hook, since lastMessage reads it from here.
    m_message = m_labels(number, QString());
    if (!detail.isEmpty())
        m_message += u' ' + detail;
    if (m_hooks.log)
        m_hooks.log(m_message);
}

void StandardsEditor::readNames()
{
    m_names.clear();
    // Row numbers of the list are positions in this order, so m_row must be set anew after each
    // call.
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Name FROM Standart ORDER BY rowid"));
    while (!rs->eof()) {
        m_names << rs->value(0).toString();
        rs->moveNext();
    }
}

void StandardsEditor::reload()
{
    m_isNew = false;
    readNames();
    selectRow(m_names.isEmpty() ? -1 : 0);
}

QVariantList StandardsEditor::storedRow(const QString& name)
{
    // A missing row gives an empty list, which differs from a row whose four columns are null. The
    // callers rely on that difference.
    QVariantList out;
    auto rs = m_db.openRecordset(
        QStringLiteral("SELECT comment, help_id_f, help_file_name, Corrections FROM Standart WHERE Name = ?"),
        vx::db::RecordsetType::Snapshot, {name});
    if (!rs->eof())
        for (int i = 0; i < 4; ++i)
            out << rs->value(i);
    return out;
}

bool StandardsEditor::refreshList()
{
    const bool hadRow = m_row >= 0;
    readNames();
    // The row is found again by name, because rows added or deleted elsewhere may have moved it.
    const int row = hadRow ? static_cast<int>(m_names.indexOf(m_loadedName)) : -1;
    if (m_isNew) {
        // A standard not yet saved is no row of the table: it stays as it is.
        m_row = row >= 0 ? row : (m_names.isEmpty() ? -1 : 0);
        return true;
    }
    // Equal columns mean nobody changed the row, so only its position is updated and the edits
    // stay. If the row is gone, or differs in one of the four columns, the code falls through to a
    // fresh load and returns false.
    if (row >= 0 && storedRow(m_loadedName) == m_storedRow) {
        m_row = row;
        return true;
    }
    selectRow(row >= 0 ? row : (m_names.isEmpty() ? -1 : 0));
    return false;
}

bool StandardsEditor::rewriteLoaded(const std::function<QString(const QString&)>& rewrite)
{
    // A new standard is left alone, as is an editor without a loaded row: there is no stored row
    // to keep in step with.
    if (m_isNew || m_row < 0 || m_storedRow.isEmpty())
        return false;
    // The rewrite runs on the tree's current text, not on the stored one, so unsaved edits survive
    // it. The caller must have changed the table already, because the row is read again below;
    // otherwise the next refreshList would see a difference and drop the edits.
    const QString before = m_tree.nodeCount() > 1 ? m_tree.save() : QString();
    const QString after = rewrite(before);
    // What a later refresh compares with: the row as it is stored now.
    m_storedRow = storedRow(m_loadedName);
    if (after == before)
        return false;
    m_tree.load(m_loadedName, after);
    return true;
}

void StandardsEditor::selectRow(int row)
{
    m_isNew = false;
    // An index outside the list counts as no row; the boxes are then left empty and the tree is
    // loaded with empty text.
    m_row = (row >= 0 && row < m_names.size()) ? row : -1;
    m_comment.clear();
    m_storedComment.clear();
    m_coefficient.clear();
    m_helpFile.clear();
    m_storedHelpFile.clear();
    if (m_row < 0) {
        m_loadedName.clear();
        m_tree.load(QString(), QString());
        return;
    }
    m_loadedName = m_names.at(m_row);
    QString corrections;
    m_storedRow = storedRow(m_loadedName);
    if (!m_storedRow.isEmpty()) {
        m_storedComment = m_comment = m_storedRow.at(0).toString();
        const QVariant k = m_storedRow.at(1);
        // A null coefficient shows as an empty box, and a save writes that back as 0.
        m_coefficient = vx::common::isNull(k) ? QString() : vx::common::valueText(k).value_or(QString());
        m_storedHelpFile = m_helpFile = m_storedRow.at(2).toString();
        corrections = m_storedRow.at(3).toString();
    }
    m_tree.load(m_loadedName, corrections);
    // Errors found while reading the rules are only logged; the standard stays loaded and can be
    // edited.
    if (m_hooks.log)
        for (const QString& e : m_tree.errors())
            m_hooks.log(e);
}

QString StandardsEditor::name() const
{
    return m_tree.root() ? m_tree.root()->tag : QString();
}

void StandardsEditor::setName(const QString& name)
{
    TreeNode* root = m_tree.root();
    if (!root)
        return;
    // The tag is what name() and save read, the text is the caption built from it; both must
    // change together.
    root->tag = name;
    root->text = m_labels(2, QStringLiteral("=")) + u' ' + name;
}

bool StandardsEditor::newStandard()
{
    if (!m_rights.addStandard) {
        say(kTextNewRefused);
        return false;
    }
    m_isNew = true;
    // m_row and m_loadedName keep pointing at the row the new standard started from, so the list
    // can return there after the save.
    m_tree.load(m_row >= 0 ? m_loadedName : QStringLiteral("New Name"), QString());
    m_comment = m_row >= 0 ? m_storedComment : QString();
    return true;
}

bool StandardsEditor::save()
{
    // Both rights are needed, because whether this becomes an UPDATE or an INSERT is known only
    // after the name has been compared.
    if (!m_rights.changeStandard || !m_rights.addStandard) {
        say(kTextSaveRefused);
        return false;
    }
    if (!m_tree.root()) {
        say(kTextRowGone);
        return false;
    }
    const QString name = this->name().trimmed();
    if (name.isEmpty()) {
        say(kTextNameEmpty);
        return false;
    }
    if (name.size() > kNameWidth) {
        say(kTextNameTooLong);
        return false;
    }
    const std::optional<double> coefficient = coefficientOf(m_coefficient);
    if (!coefficient) {
        say(kTextCoefficientNotNumber);
        return false;
    }
    // When the tree has no node besides its root, the UPDATE leaves the Corrections column out and
    // the stored text stays.
    const bool writeText = m_tree.nodeCount() > 1;
    const QString corrections = writeText ? m_tree.save() : QString();
    try {
        auto tx = m_db.transaction();
        // The names are read again inside the transaction, since m_names may be older than the
        // table. All refusals below come before the first write.
        QStringList stored;
        auto rs = m_db.openRecordset(QStringLiteral("SELECT Name FROM Standart"));
        while (!rs->eof()) {
            stored << rs->value(0).toString();
            rs->moveNext();
        }
        rs.reset();
        // For a new standard own is empty, so no row is exempt from the check: keeping the name it
        // was started with is refused as taken.
        const QString own = m_isNew ? QString() : m_loadedName;
        if (!m_isNew && !stored.contains(own)) {
            say(kTextRowGone, own);
            return false;
        }
        for (const QString& s : stored)
            if (s != own && s.compare(name, Qt::CaseInsensitive) == 0) {
                say(kTextNameTaken, name);
                return false;
            }
        // Only a change of letter case counts as the same row. "Alu" saved as "ALU" updates its
        // row; saved as "Alu 2" it is inserted as a second standard and "Alu" stays as stored.
        const bool editRow = !m_isNew && own.compare(name, Qt::CaseInsensitive) == 0;
        if (editRow) {
            if (writeText)
                m_db.execute(QStringLiteral("UPDATE Standart SET Name = ?, comment = ?, help_id_f = ?, "
                                            "help_file_name = ?, Corrections = ? WHERE Name = ?"),
                             {name, m_comment, *coefficient, m_helpFile, corrections, own});
            else
                m_db.execute(QStringLiteral("UPDATE Standart SET Name = ?, comment = ?, help_id_f = ?, "
                                            "help_file_name = ? WHERE Name = ?"),
                             {name, m_comment, *coefficient, m_helpFile, own});
        } else {
            m_db.execute(QStringLiteral("INSERT INTO Standart (Name, comment, help_id_f, help_file_name, Corrections) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {name, m_comment, *coefficient, m_helpFile, corrections});
        }
        tx.commit();
    } catch (const vx::db::DbError& e) {
        say(e.kind() == vx::db::DbError::Kind::Locked ? kTextCatalogueLocked : kTextSaveFailed,
            QString::fromUtf8(e.what()));
        return false;
    }
    m_message.clear();
    // The list returns to the row that was current at its last row change;
    // a renamed edit row is found under its new name.
    const QString back = (!m_isNew && m_loadedName.compare(name, Qt::CaseInsensitive) == 0) ? name : m_loadedName;
    readNames();
    // After an insert this is the row the edit started from, not the new one. When that name is
    // not found, as for a new standard in an empty table, the first row is taken.
    const int row = static_cast<int>(m_names.indexOf(back));
    selectRow(row >= 0 ? row : (m_names.isEmpty() ? -1 : 0));
    if (m_hooks.standardsChanged)
        m_hooks.standardsChanged();
    return true;
}

bool StandardsEditor::deleteCurrent()
{
    if (!m_rights.changeStandard) {
        say(kTextDeleteRefused);
        return false;
    }
    if (m_row < 0)
        return false;
    const QString name = m_loadedName;
    // Without a confirm hook the row is deleted unasked.
    if (m_hooks.confirm && !m_hooks.confirm(m_labels(kTextDeleteQuestion, QString()) + name))
        return false;
    try {
        auto tx = m_db.transaction();
        m_db.execute(QStringLiteral("DELETE FROM Standart WHERE Name = ?"), {name});
        tx.commit();
    } catch (const vx::db::DbError& e) {
        say(e.kind() == vx::db::DbError::Kind::Locked ? kTextCatalogueLocked : kTextDeleteFailed,
            QString::fromUtf8(e.what()));
        return false;
    }
    m_message.clear();
    const int was = m_row;
    readNames();
    // The row that moves up into the gap becomes current. Deleting the last of four, index 3,
    // leaves three rows and gives min(3, 2) = 2.
    selectRow(m_names.isEmpty() ? -1 : std::min(was, static_cast<int>(m_names.size()) - 1));
    if (m_hooks.standardsChanged)
        m_hooks.standardsChanged();
    return true;
}

bool StandardsEditor::import(StandardsImport* importer)
{
    if (!m_rights.addStandard) {
        say(kTextImportRefused);
        return false;
    }
    // A null importer is allowed and is answered like one that cannot open.
    if (!importer || !importer->open()) {
        say(kTextImportNotAvailable);
        return false;
    }
    return true;
}

bool StandardsEditor::update(const vx::model::Construction& construction)
{
    if (!m_rights.changeStandard || !m_rights.addStandard) {
        say(kTextSaveRefused);
        return false;
    }
    if (m_row < 0) {
        say(kTextRowGone);
        return false;
    }
    const QString name = m_loadedName;
    try {
        auto tx = m_db.transaction();
        auto rs = m_db.openRecordset(QStringLiteral("SELECT Corrections FROM Standart WHERE Name = ?"),
                                     vx::db::RecordsetType::Snapshot, {name});
        if (rs->eof()) {
            say(kTextRowGone, name);
            return false;
        }
        // The merge starts from the stored text, not from the tree, so unsaved edits take no part
        // in it and the reload at the end replaces them.
        const QString stored = rs->value(0).toString();
        rs.reset();
        const UpdateResult r = updateFromConstruction(stored, construction);
        // A refusal leaves before the UPDATE, so the stored text is never partly merged;
        // refusedKey tells the user which object or beam kind stopped it.
        if (r.refusal != UpdateRefusal::None) {
            say(r.refusal == UpdateRefusal::WingWithoutGroup ? kTextUpdateWingWithoutGroup : kTextUpdateNoClosingTag,
                r.refusedKey);
            return false;
        }
        m_db.execute(QStringLiteral("UPDATE Standart SET Corrections = ? WHERE Name = ?"), {r.text, name});
        tx.commit();
    } catch (const vx::db::DbError& e) {
        say(e.kind() == vx::db::DbError::Kind::Locked ? kTextCatalogueLocked : kTextUpdateFailed,
            QString::fromUtf8(e.what()));
        return false;
    }
    m_message.clear();
    // The names are unchanged, so m_row is still valid and reloading it brings the merged text
    // into the tree.
    selectRow(m_row);
    return true;
}

}  // namespace vx::standards::corrections
