// The per-user settings file: read as another program left it, then written.
#include "fuzz_support.h"
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = vx::fuzz::scratchFile(vx::fuzz::bytes(data, size), QStringLiteral(".ini"));
    {
        vx::settings::SettingsStore store(path);
        for (const QString& app : {QStringLiteral("Vexlan2k"), QStringLiteral("x")})
            for (const QString& section : store.sections(app))
                for (const auto& [key, value] : store.getAllSettings(app, section))
                    store.getSetting(app, section, key);
        // Every write is flushed to disk, which is slow: one input in eight writes.
        if (size % 8 == 0) {
            try {
                store.saveSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("k"),
                                  QStringLiteral("v"));
                if (store.getSetting(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("k"))
                    != QStringLiteral("v"))
                    abort();
            } catch (const vx::settings::SettingsError&) {
            }
        }
    }
    // A damaged file is set aside under a new name: start clean each time.
    QDir dir(vx::fuzz::scratchFolder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return 0;
}
