#pragma once
// Text helpers every report writer shares: the short one-line form of an
// article name, and the store group of an article code.

#include <QString>
#include <QVariant>
#include <memory>

namespace vx::db {
class Database;
class Recordset;
}  // namespace vx::db

namespace vx::common {

// How many characters of an article's name or comment the documents and
// sheets show (Get_Short_Text).
inline constexpr int kShortTextLength = 40;

// The first kShortTextLength characters (a surrogate pair counts as one),
// cut before the first CR LF among them. The cut comes first, so a CR at the
// last place kept stays; a lone CR or LF is kept.
QString Get_Short_Text(const QString& text);

// Get_Material_Group over the store's item table: one table cursor on nomen
// with its primary key (nom_N), kept open for as long as this object lives,
// so a writer can ask once per material row without opening anything.
class MaterialGroups {
public:
    // Throws db::DbError when nomen or its primary key is missing.
    explicit MaterialGroups(vx::db::Database& storeDb);
    ~MaterialGroups();
    MaterialGroups(const MaterialGroups&) = delete;
    MaterialGroups& operator=(const MaterialGroups&) = delete;

    // The item's Group as text; empty for a code with no item, an empty
    // code and a Null group. The cursor stays on the item found.
    QString Get_Material_Group(const QVariant& code);

    // The cursor, standing on the last item found.
    vx::db::Recordset& cursor() { return *m_nomen; }

private:
    std::unique_ptr<vx::db::Recordset> m_nomen;
};

}  // namespace vx::common
