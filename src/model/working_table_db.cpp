#include "model/working_table_db.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace vx::model {

namespace {

// Binders for one member, by kind.
#define VX_COL_D(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toDouble(); }, true }
#define VX_COL_I(name, member)                                                              \
    WorkingColumn { name, [](const Element& e) { return QVariant(int(e.member)); },         \
                    [](Element& e, const QVariant& v) { e.member = int16_t(v.toInt()); } }
#define VX_COL_L(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toInt(); } }
#define VX_COL_T(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toString(); } }
#define VX_COL_B(name, member)                                                     \
    WorkingColumn { name, [](const Element& e) { return QVariant(e.member); },     \
                    [](Element& e, const QVariant& v) { e.member = v.toBool(); } }
#define VX_CORNER(prefix, k)                                                        \
    VX_COL_I(prefix "_command", corner[k].command),                                 \
    VX_COL_I(prefix "_corner_typ1", corner[k].corner_typ1),                         \
    VX_COL_I(prefix "_corner_typ2", corner[k].corner_typ2),                         \
    VX_COL_D(prefix "_r", corner[k].r), VX_COL_D(prefix "_b", corner[k].b),         \
    VX_COL_D(prefix "_x1", corner[k].x1), VX_COL_D(prefix "_y1", corner[k].y1),     \
    VX_COL_D(prefix "_x2", corner[k].x2), VX_COL_D(prefix "_y2", corner[k].y2),     \
    VX_COL_D(prefix "_alpha1", corner[k].alpha1), VX_COL_D(prefix "_alpha2", corner[k].alpha2)

}  // namespace

const std::vector<WorkingColumn>& workingColumns()
{
    static const std::vector<WorkingColumn> columns = {
        VX_COL_L("Id", Id),
        VX_COL_I("Typ", Typ),
        VX_COL_I("subtyp", subtyp),
        VX_COL_L("Master_Id", Master_Id),
        VX_COL_I("nivel", nivel),
        VX_COL_T("Path", Path),
        VX_COL_I("Relation", Relation),
        VX_COL_D("X_up", X_up),
        VX_COL_D("Y_up", Y_up),
        VX_COL_D("X_down", X_down),
        VX_COL_D("Y_down", Y_down),
        VX_COL_D("Real_x_up", Real_x_up),
        VX_COL_D("Real_y_up", Real_y_up),
        VX_COL_D("Real_x_down", Real_x_down),
        VX_COL_D("Real_y_down", Real_y_down),
        VX_COL_I("Up_command", Up_command),
        VX_COL_D("Up_X1", Up_X1),
        VX_COL_D("Up_X2", Up_X2),
        VX_COL_I("Left_command", Left_command),
        VX_COL_D("Left_Y1", Left_Y1),
        VX_COL_D("Left_Y2", Left_Y2),
        VX_COL_I("Down_command", Down_command),
        VX_COL_D("Down_X1", Down_X1),
        VX_COL_D("Down_X2", Down_X2),
        VX_COL_I("Right_command", Right_command),
        VX_COL_D("Right_Y1", Right_Y1),
        VX_COL_D("Right_Y2", Right_Y2),
        VX_COL_T("Up_prof", Up_prof),
        VX_COL_T("Down_prof", Down_prof),
        VX_COL_T("Left_prof", Left_prof),
        VX_COL_T("Right_prof", Right_prof),
        VX_COL_T("up_left_prof", corner[UpLeft].prof),
        VX_COL_T("up_right_prof", corner[UpRight].prof),
        VX_COL_T("down_left_prof", corner[DownLeft].prof),
        VX_COL_T("down_right_prof", corner[DownRight].prof),
        VX_COL_I("Up_left_corner_typ", corner[UpLeft].corner_typ),
        VX_COL_I("Up_right_corner_typ", corner[UpRight].corner_typ),
        VX_COL_I("Down_left_corner_typ", corner[DownLeft].corner_typ),
        VX_COL_I("Down_right_corner_typ", corner[DownRight].corner_typ),
        VX_CORNER("Up_left", UpLeft),
        VX_CORNER("Up_right", UpRight),
        VX_CORNER("Down_left", DownLeft),
        VX_CORNER("Down_right", DownRight),
        VX_COL_L("up_friend", up_friend),
        VX_COL_L("Down_friend", Down_friend),
        VX_COL_L("left_friend", left_friend),
        VX_COL_L("right_friend", right_friend),
        VX_COL_D("Dist2bottom", Dist2bottom),
        VX_COL_T("Open_dir_up", Open_dir_up),
        VX_COL_T("Open_dir_down", Open_dir_down),
        VX_COL_T("Open_dir_left", Open_dir_left),
        VX_COL_T("Open_dir_right", Open_dir_right),
        VX_COL_I("Braders_count", Braders_count),
        VX_COL_I("Braders_n", Braders_n),
        VX_COL_I("Braders_index", Braders_index),
        VX_COL_B("Out_open_flag", Out_open_flag),
        VX_COL_T("Fill", Fill),
        VX_COL_T("accessories", accessories),
        VX_COL_B("del_flag", del_flag),
        VX_COL_T("Variables", Variables),
        VX_COL_T("exNodes", exNodes),
        VX_COL_T("Operations", Operations),
        VX_COL_T("MachineOperations", MachineOperations),
    };
    return columns;
}

void loadWorkingTable(db::Database& workDb, Construction& c)
{
    const auto& columns = workingColumns();
    auto rs = workDb.openRecordset(QStringLiteral("SELECT * FROM Working_table ORDER BY Id"),
                                   db::RecordsetType::Snapshot);
    std::vector<int> index;
    index.reserve(columns.size());
    for (const auto& col : columns)
        index.push_back(rs->fieldIndex(QString::fromLatin1(col.name)));
    Construction::Rows rows;
    for (; !rs->eof(); rs->moveNext()) {
        Element e;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (index[i] < 0)
                continue;
            const QVariant v = rs->value(index[i]);
            columns[i].set(e, v);
            if (columns[i].coordinate && (!v.isValid() || v.isNull()))
                e.nullNumbers.append(QString::fromLatin1(columns[i].name));
        }
        rows[e.Id] = std::move(e);
    }
    c.rows = std::move(rows);
}

void saveWorkingTable(db::Database& workDb, const Construction& c)
{
    const auto& columns = workingColumns();
    QStringList names;
    QStringList marks;
    for (const auto& col : columns) {
        names.append(QString::fromLatin1(col.name));
        marks.append(QStringLiteral("?"));
    }
    const QString insert = QStringLiteral("INSERT INTO Working_table (") + names.join(u',') +
                           QStringLiteral(") VALUES (") + marks.join(u',') + QStringLiteral(")");
    auto t = workDb.transaction();
    workDb.execute(QStringLiteral("DELETE FROM Working_table"));
    QVariantList params;
    params.reserve(qsizetype(columns.size()));
    for (const auto& [id, e] : c.rows) {
        params.clear();
        for (const auto& col : columns)
            params.append(col.coordinate && e.nullNumbers.contains(QLatin1String(col.name)) ? QVariant()
                                                                                           : col.get(e));
        workDb.execute(insert, params);
    }
    t.commit();
}

}  // namespace vx::model
