#pragma once
// What the kit, net and blind commands read of the catalogue database: kits
// by name and by family, and the Variables of a net or a blind. An interface,
// so the commands run over the catalogue database or over rows a test gives.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vx::db {
class Database;
}

namespace vx::model {

struct KitRow {
    QString Kit_Name;
    QString Name;  // the family
    QString Variables;
};

class AddOnCatalogue {
public:
    virtual ~AddOnCatalogue() = default;
    // The kit of that Kit_Name (letter case ignored), or none.
    virtual std::optional<KitRow> kit(const QString& kitName) = 0;
    // The kits whose Name is family (letter case ignored), in Kit_Name order,
    // so the last fitting kit of a family is always the same one.
    virtual QList<KitRow> kitFamily(const QString& family) = 0;
    // The Variables of a Mosquito or Blinds row, or none without the row.
    virtual std::optional<QString> mosquitoVariables(const QString& id) = 0;
    virtual std::optional<QString> blindVariables(const QString& id) = 0;
};

// The opening string of a composite kit from its Primitive_List ("A;B"):
// each kit's OpeningString, "16" for a blank or unknown name; an empty list
// gives "16". A list read back with a final ";" ends in a wing whose kit is
// not chosen yet (stored "A;B; ", trimmed by the reader), which counts as
// the kit window counts it: "A;B;" gives three openings. A single name
// gives its kit's opening: the hardware matches a one-wing composite kit
// with it, and "16" there would fit it to wings without an opening and
// never to its own.
using KitOpeningLookUp = std::function<std::optional<QString>(const QString& kitName)>;
QString GetOpenStrFromNames(const QString& names, const KitOpeningLookUp& openingOf);

// Over the catalogue database's Kits, Mosquito and Blinds tables.
class AddOnCatalogueDb : public AddOnCatalogue {
public:
    explicit AddOnCatalogueDb(db::Database& catalogue) : m_db(catalogue) {}
    std::optional<KitRow> kit(const QString& kitName) override;
    QList<KitRow> kitFamily(const QString& family) override;
    std::optional<QString> mosquitoVariables(const QString& id) override;
    std::optional<QString> blindVariables(const QString& id) override;

private:
    db::Database& m_db;
};

}  // namespace vx::model
