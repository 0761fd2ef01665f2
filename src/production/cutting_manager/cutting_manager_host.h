#pragma once
// What the cutting manager and its plan chooser need of the program:
// settings, the message log, language texts, dialogs, folders and the
// code page of machine files. The shell implements it, tests fake it.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vx::ui {
class Dialogs;
}
namespace vx::common {
struct OfficeContext;
}

namespace vx::production {

inline constexpr const char* kCutingManager = "CutingManager";
inline constexpr const char* kCutingManagerLoader = "CutingManagerLoader";
// Texts of our own beside the two windows' (the "not available" notice).
inline constexpr const char* kCutingManagerLink = "CutingManagerLink";

// A profile's row of the catalogue's Frame, Beam or wing table.
struct CatalogueProfileDims {
    QVariant Dim_in, Dim_out;
};

class CuttingManagerHost {
public:
    virtual ~CuttingManagerHost() = default;
    // A missing key is stored with its default (GetStatusSetting).
    virtual QVariant GetStatusSetting(const QString& key, const QVariant& def) = 0;
    virtual void SaveStatusSetting(const QString& key, const QVariant& value) = 0;
    virtual void LogMessage(const QString& message) = 0;  // an error line, code 0
    virtual QString languageText(const QString& form, int n) = 0;
    virtual vx::ui::Dialogs& dialogs() = 0;
    virtual QString programFolder() = 0;
    virtual QString codePage() = 0;
    virtual QDateTime now() = 0;
    // The office output of the plan document; null where the program has none.
    virtual vx::common::OfficeContext* officeContext() { return nullptr; }
    // The catalogue row of a profile id (*row nullopt: in no table). False
    // and *error when the catalogue cannot be read (none by default).
    virtual bool profileDims(const QString& id, std::optional<CatalogueProfileDims>* row, QString* error)
    {
        Q_UNUSED(id);
        Q_UNUSED(row);
        if (error)
            *error = QStringLiteral("no catalogue is open");
        return false;
    }
};

}  // namespace vx::production
