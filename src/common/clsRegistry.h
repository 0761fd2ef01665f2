/*
 * Declares typed access to registry-like values whose state lies in a SettingsStore owned
 * elsewhere; an object itself keeps just the last error number. Public operations name a key by
 * path and root, with the current user's root as default, and pass through a few private helpers
 * that do the path, existence and conversion work. Readers hand back the caller's default on a
 * missing key, a missing value or a type mismatch, and ErrorNumber tells more about the first two.
 */
#pragma once
// clsRegistry: registry-style keys and typed values kept in the settings
// store (one application per root key, one section per key path). Nothing
// of the system uses it yet; it offers the registry class's operations so a
// caller can. No operation throws: failures leave a Windows-style error
// number and return the default.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::settings {
class SettingsStore;
}

namespace vx::common {

class clsRegistry {
public:
    // The numbers are those of the Windows root keys. There the names are macros, as are the REG_
    // and ERROR_ names below, so including windows.h ahead of this header would break these enums.
    enum RootKey : uint32_t {
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
        HKEY_USERS = 0x80000003u,
    };
    // Stored as the decimal number in front of each value's data, so changing a number here makes
    // entries already written unreadable for their typed reader.
    enum ValueType : int32_t {
        REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4, REG_MULTI_SZ = 7,
    };
    // errorText has one text for each of these numbers; a new one needs its case there, or it
    // reads "Unknown error".
    enum Error : int32_t {
        ERROR_SUCCESS = 0, ERROR_BADDB = 1, ERROR_BADKEY = 2, ERROR_CANTOPEN = 3, ERROR_CANTREAD = 4,
        ERROR_CANTWRITE = 5, ERROR_OUTOFMEMORY = 6, ERROR_ARENA_TRASHED = 7, ERROR_ACCESS_DENIED = 8,
        ERROR_INVALID_PARAMETERS = 87, ERROR_MORE_DATA = 234, ERROR_NO_MORE_ITEMS = 259,
    };

    // Keeps a reference to store, which must outlive this object.
    explicit clsRegistry(vx::settings::SettingsStore& store);

    void CreateKey(const QString& keyPath, RootKey root = HKEY_CURRENT_USER);
    void DeleteKey(const QString& keyPath, RootKey root = HKEY_CURRENT_USER);
    void DeleteValue(const QString& keyPath, const QString& valueName, RootKey root = HKEY_CURRENT_USER);
    int32_t EnumerateKeys(const QString& keyPath, QStringList& names, RootKey root = HKEY_CURRENT_USER);
    int32_t EnumerateValues(const QString& keyPath, QStringList& names, RootKey root = HKEY_CURRENT_USER);
    int32_t GetType(const QString& keyPath, const QString& valueName, RootKey root = HKEY_CURRENT_USER);
    bool HasSubKeys(const QString& keyPath, RootKey root = HKEY_CURRENT_USER);
    bool KeyExists(const QString& keyPath, RootKey root = HKEY_CURRENT_USER);
    // bytes is filled only when a REG_BINARY value was read; a result of 0 can mean an empty value
    // or the default def.
    int32_t ReadBinary(const QString& keyPath, const QString& valueName, QByteArray& bytes,
                       int32_t def = 0, RootKey root = HKEY_CURRENT_USER);
    bool ReadBoolean(const QString& keyPath, const QString& valueName, bool def = false,
                     RootKey root = HKEY_CURRENT_USER);
    int32_t ReadNumber(const QString& keyPath, const QString& valueName, int32_t def = 0,
                       RootKey root = HKEY_CURRENT_USER);
    QString ReadString(const QString& keyPath, const QString& valueName, const QString& def = QString(),
                       RootKey root = HKEY_CURRENT_USER);
    // Returns the index of the last item, or def.
    int32_t ReadStringArray(const QString& keyPath, const QString& valueName, QStringList& items,
                            int32_t def = -1, RootKey root = HKEY_CURRENT_USER);
    QString ReadStringEnviron(const QString& keyPath, const QString& valueName, const QString& def = QString(),
                              bool expand = true, RootKey root = HKEY_CURRENT_USER);
    bool ValueExists(const QString& keyPath, const QString& valueName, RootKey root = HKEY_CURRENT_USER);
    void WriteBoolean(const QString& keyPath, const QString& valueName, bool value, RootKey root = HKEY_CURRENT_USER);
    void WriteNumber(const QString& keyPath, const QString& valueName, int32_t value, RootKey root = HKEY_CURRENT_USER);
    void WriteString(const QString& keyPath, const QString& valueName, const QString& value,
                     RootKey root = HKEY_CURRENT_USER);
    void WriteStringArray(const QString& keyPath, const QString& valueName, const QStringList& items,
                          RootKey root = HKEY_CURRENT_USER);
    void WriteStringEnviron(const QString& keyPath, const QString& valueName, const QString& value,
                            RootKey root = HKEY_CURRENT_USER);

    // ERROR_SUCCESS does not prove that a reader returned the stored value: a value of another
    // type gives the default without an error.
    int32_t ErrorNumber() const { return m_error; }
    QString ErrorDescription() const;
    static QString errorText(int32_t error);

private:
    // One decoded entry: the type number and the raw bytes, before a reader checks that they fit.
    struct Stored {
        int32_t type = REG_NONE;
        QByteArray data;
    };
    QString app(RootKey root) const;
    static QString normalPath(const QString& keyPath);
    static QString valueKey(const QString& valueName);
    // Expects a path already passed through normalPath; a trailing backslash would match no
    // section.
    bool keyExists(const QString& app, const QString& path) const;
    bool openKey(RootKey root, const QString& keyPath);
    bool createKey(RootKey root, const QString& keyPath);
    // On false, out may be partly filled and must not be used.
    bool readValue(RootKey root, const QString& keyPath, const QString& valueName, Stored& out);
    void writeValue(RootKey root, const QString& keyPath, const QString& valueName, int32_t type,
                    const QByteArray& data);
    // Like keyExists it needs a normalised path; an empty one lists the top keys of the root.
    QStringList subKeys(const QString& app, const QString& path) const;

    vx::settings::SettingsStore& m_store;
    // Set by openKey, createKey and the steps after them; ValueExists puts it back after its
    // lookup.
    int32_t m_error = 0;
};

}  // namespace vx::common
