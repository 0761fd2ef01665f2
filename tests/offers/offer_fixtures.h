#pragma once
// The module storage fixture with a Config.mdb beside it, and helpers that
// put module rows, offer rows, schemes and extra-charge kinds straight into
// the tables, so each test shows only the values it is about.

#include "model/storage_fixtures.h"
#include "offers/offer_record.h"
#include "platform/vb/vb_number.h"

#include <QMap>

namespace vx::test {

// Runs a block under a decimal separator and puts the system's back after.
struct SeparatorScope {
    explicit SeparatorScope(QChar sep) { vb::setDecimalSeparatorOverride(sep); }
    ~SeparatorScope() { vb::setDecimalSeparatorOverride(QChar()); }
};

struct OfferFixture : StorageFixture {
    std::unique_ptr<db::Database> config = makeDb(database::DbKind::Config, QStringLiteral("Config.mdb"));

    OfferFixture() { s.record.Offerta_id = 12; s.record.Modul_id = 1; }

    // A Modul_propertis row: columns by name, Variables as given.
    void addModule(int32_t offerId, int32_t modulId, const QVariant& count,
                   const QMap<QString, QVariant>& columns = {}, const QVariant& variables = QString())
    {
        QStringList names = {QStringLiteral("Offerta_id"), QStringLiteral("Modul_id"), QStringLiteral("Modul_Count"),
                             QStringLiteral("Variables")};
        QVariantList values = {offerId, modulId, count, variables};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        offers->execute(QStringLiteral("INSERT INTO Modul_propertis (%1) VALUES (%2)")
                            .arg(names.join(u','), marks.join(u',')),
                        values);
    }
    void addScheme(const QString& name, const QString& note, const QString& variables)
    {
        config->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula_comment, Variables) VALUES (?, ?, ?)"),
                        {name, note, variables});
    }
    QString offerVariables(int32_t offerId)
    {
        return offers->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId})
            .toString();
    }
    int count(const QString& sql, const QVariantList& params = {})
    {
        return offers->scalar(sql, params).toInt();
    }
    QStringList logTexts() const
    {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out;
    }
};

}  // namespace vx::test
