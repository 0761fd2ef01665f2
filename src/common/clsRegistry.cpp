/*
 * Maps registry-style keys, typed values and error numbers onto a settings store made of
 * applications, sections and text entries. A call first goes through openKey or createKey, which
 * turn root and path into application and section and set m_error. The typed readers then share
 * readValue and the typed writers writeValue, so that type and bytes travel as one text, built by
 * encode and taken apart by decode. A key exists as long as its own section or a deeper one does,
 * so creating a key writes a hidden marker entry. The next operation overwrites m_error, so it
 * must be read right after the call.
 */
#include "common/clsRegistry.h"

#include "platform/settings/settings_store.h"

#include <QRegularExpression>
#include <QtEndian>

namespace vx::common {

namespace {

// Keeps an empty key in existence: the store has no sections without entries.
const QString kKeyMarker = QStringLiteral("\u0001key");
// valueKey turns every other casing of this name into this spelling, so the default value has one
// entry name in the store.
const QString kDefaultValue = QStringLiteral("(default)");

// The type stands first as a decimal number and decode cuts at the first colon; hex digits never
// hold one. The number 258 as REG_DWORD becomes "4:02010000".
QString encode(int32_t type, const QByteArray& data)
{
    return QString::number(type) + u':' + QString::fromLatin1(data.toHex());
}

// False when the colon or a whole number before it is missing, which readValue reports as
// ERROR_BADDB. Nothing after the colon is allowed: "3:" is a REG_BINARY value without bytes.
bool decode(const QString& text, int32_t& type, QByteArray& data)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    bool ok = false;
    type = text.left(colon).toInt(&ok);
    if (!ok)
        return false;
    data = QByteArray::fromHex(text.mid(colon + 1).toLatin1());
    return true;
}

// The closing NUL is part of the stored bytes, so "ab" is kept as 61 62 00. ReadString and
// ReadStringEnviron take one NUL off again; a change here must be made there too.
QByteArray textData(const QString& s)
{
    QByteArray b = s.toUtf8();
    b.append('\0');
    return b;
}

// Copies the text between the matches and puts the variable's value in place of each %NAME%. A
// name that is not set keeps its percent signs. Inserted values are not scanned again, so a
// reference inside a value stays as text.
QString expandEnvironment(const QString& s)
{
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const QByteArray name = m.captured(1).toLocal8Bit();
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : m.captured(0);
        last = m.capturedEnd();
    }
    // The tail after the last match; with no match last is still 0 and this copies the whole text.
    out += s.mid(last);
    return out;
}

}  // namespace

clsRegistry::clsRegistry(vx::settings::SettingsStore& store) : m_store(store) {}

QString clsRegistry::errorText(int32_t e)
{
    switch (e) {
    case 0: return QString();
    case 1: return QStringLiteral("Bad DB");
    case 2: return QStringLiteral("Bad key");
    case 3: return QStringLiteral("Can't open");
    case 4: return QStringLiteral("Can't read");
    case 5: return QStringLiteral("Can't write");
    case 6: return QStringLiteral("Out of memory");
    case 7: return QStringLiteral("Arena trashed");
    case 8: return QStringLiteral("Access denied");
    case 87: return QStringLiteral("Invalid parameters");
    case 234: return QStringLiteral("More data");
    case 259: return QStringLiteral("No more items");
    default: return QStringLiteral("Unknown error");
    }
}

QString clsRegistry::ErrorDescription() const
{
    return errorText(m_error);
}

// The store's application name for a root. A number outside the enum gives an empty name, which
// openKey and createKey refuse with ERROR_BADKEY before they ask the store.
QString clsRegistry::app(RootKey root) const
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

// Strips backslashes at both ends, so "\Software\Tool\" and "Software\Tool" reach the same
// section. Doubled backslashes inside the path stay. An empty result stands for the root itself.
QString clsRegistry::normalPath(const QString& keyPath)
{
    QString p = keyPath;
    while (p.endsWith(u'\\'))
        p.chop(1);
    while (p.startsWith(u'\\'))
        p.remove(0, 1);
    return p;
}

QString clsRegistry::valueKey(const QString& valueName)
{
    return valueName.compare(kDefaultValue, Qt::CaseInsensitive) == 0 ? kDefaultValue : valueName;
}

// Sections are flat names, so a key is also taken as existing when it is just the path to a deeper
// one: the section "A\B\C" alone makes "A" and "A\B" exist. Case is ignored.
bool clsRegistry::keyExists(const QString& a, const QString& path) const
{
    if (path.isEmpty())
        return true;  // the root itself
    // The backslash keeps "Soft" from matching the section "Software".
    const QString prefix = path + u'\\';
    for (const QString& s : m_store.sections(a))
        if (s.compare(path, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Lists the direct children by cutting the next path part out of each deeper section. With the
// sections "A\B", "A\B\C" and "A\D", the path "A" gives B and D. Names that differ just in case
// count once, in the spelling met first.
QStringList clsRegistry::subKeys(const QString& a, const QString& path) const
{
    QStringList out;
    const QString prefix = path.isEmpty() ? QString() : path + u'\\';
    for (const QString& s : m_store.sections(a)) {
        if (!prefix.isEmpty() && !s.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString child = s.mid(prefix.size()).section(u'\\', 0, 0);
        if (!child.isEmpty() && !out.contains(child, Qt::CaseInsensitive))
            out << child;
    }
    return out;
}

// No handle is opened: this checks that the key exists and sets m_error either way. The callers
// rely on it to clear an older error. The root itself, an empty path, counts as existing even with
// no sections.
bool clsRegistry::openKey(RootKey root, const QString& keyPath)
{
    const QString a = app(root);
    if (a.isEmpty()) {
        m_error = ERROR_BADKEY;
        return false;
    }
    m_error = keyExists(a, normalPath(keyPath)) ? ERROR_SUCCESS : ERROR_BADKEY;
    return m_error == ERROR_SUCCESS;
}

// Makes the key if needed; an existing one is left untouched. The root cannot be created, so an
// empty path fails with ERROR_BADKEY, and writeValue therefore refuses values directly under a
// root.
bool clsRegistry::createKey(RootKey root, const QString& keyPath)
{
    const QString a = app(root);
    const QString path = normalPath(keyPath);
    if (a.isEmpty() || path.isEmpty()) {
        m_error = ERROR_BADKEY;
        return false;
    }
    try {
        if (!keyExists(a, path))
            m_store.saveSetting(a, path, kKeyMarker, QString());
        m_error = ERROR_SUCCESS;
    } catch (...) {
        m_error = ERROR_ACCESS_DENIED;
    }
    return m_error == ERROR_SUCCESS;
}

void clsRegistry::CreateKey(const QString& keyPath, RootKey root)
{
    createKey(root, keyPath);
}

// Deletes the key with everything below it, as its subkeys are separate sections that share the
// prefix. The parent is opened first, so a missing parent or a bad root ends the call with
// ERROR_BADKEY before anything is removed.
void clsRegistry::DeleteKey(const QString& keyPath, RootKey root)
{
    const QString a = app(root);
    const QString path = normalPath(keyPath);
    // For "A\B\C" the cut gives the parent "A\B"; without a backslash the parent is the root.
    const qsizetype cut = path.lastIndexOf(u'\\');
    if (!openKey(root, cut < 0 ? QString() : path.left(cut)))
        return;
    if (!keyExists(a, path)) {
        m_error = ERROR_BADKEY;
        return;
    }
    try {
        const QString prefix = path + u'\\';
        for (const QString& s : m_store.sections(a))
            if (s.compare(path, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
                m_store.deleteSetting(a, s);
        // The parent may have stood only as the path to this key; it stays.
        if (cut >= 0 && !keyExists(a, path.left(cut)))
            m_store.saveSetting(a, path.left(cut), kKeyMarker, QString());
        m_error = ERROR_SUCCESS;
    } catch (...) {
        m_error = ERROR_ACCESS_DENIED;
    }
}

// m_error tells here whether the key was found; the outcome of the store's delete is not recorded
// in it.
void clsRegistry::DeleteValue(const QString& keyPath, const QString& valueName, RootKey root)
{
    if (!openKey(root, keyPath))
        return;
    try {
        m_store.deleteSetting(app(root), normalPath(keyPath), valueKey(valueName));
    } catch (...) {
    }
}

int32_t clsRegistry::EnumerateKeys(const QString& keyPath, QStringList& names, RootKey root)
{
    names.clear();
    if (!openKey(root, keyPath))
        return 0;
    names = subKeys(app(root), normalPath(keyPath));
    return int32_t(names.size());
}

// The key's marker entry is left out, so a key just created by CreateKey lists no values. If the
// store throws, ERROR_CANTREAD is set and the names gathered so far stay in the list.
int32_t clsRegistry::EnumerateValues(const QString& keyPath, QStringList& names, RootKey root)
{
    names.clear();
    if (!openKey(root, keyPath))
        return 0;
    try {
        for (const auto& [name, value] : m_store.getAllSettings(app(root), normalPath(keyPath)))
            if (name != kKeyMarker)
                names << name;
    } catch (...) {
        m_error = ERROR_CANTREAD;
    }
    return int32_t(names.size());
}

// The one way to a stored value for the typed readers. A missing value gives ERROR_BADKEY just as
// a missing key does, an entry that decode refuses gives ERROR_BADDB, and a store that throws
// gives ERROR_CANTREAD. The type is not checked here: a reader that finds another type returns its
// default while m_error stays ERROR_SUCCESS.
bool clsRegistry::readValue(RootKey root, const QString& keyPath, const QString& valueName, Stored& out)
{
    if (!openKey(root, keyPath))
        return false;
    const QString a = app(root);
    const QString path = normalPath(keyPath);
    const QString name = valueKey(valueName);
    try {
        if (!m_store.contains(a, path, name)) {
            m_error = ERROR_BADKEY;
            return false;
        }
        if (!decode(m_store.getSetting(a, path, name), out.type, out.data)) {
            m_error = ERROR_BADDB;
            return false;
        }
    } catch (...) {
        m_error = ERROR_CANTREAD;
        return false;
    }
    m_error = ERROR_SUCCESS;
    return true;
}

// Creates the key first, so a write to a new path needs no CreateKey. A value already there is
// replaced together with its type, since both are in the one entry.
void clsRegistry::writeValue(RootKey root, const QString& keyPath, const QString& valueName, int32_t type,
                             const QByteArray& data)
{
    if (!createKey(root, keyPath))
        return;
    try {
        m_store.saveSetting(app(root), normalPath(keyPath), valueKey(valueName), encode(type, data));
    } catch (...) {
        // The set-value step keeps no error of its own.
    }
}

// 0 equals REG_NONE and also stands for a value that could not be read; m_error tells the two
// apart.
int32_t clsRegistry::GetType(const QString& keyPath, const QString& valueName, RootKey root)
{
    Stored v;
    return readValue(root, keyPath, valueName, v) ? v.type : 0;
}

bool clsRegistry::HasSubKeys(const QString& keyPath, RootKey root)
{
    if (!openKey(root, keyPath))
        return false;
    return !subKeys(app(root), normalPath(keyPath)).isEmpty();
}

bool clsRegistry::KeyExists(const QString& keyPath, RootKey root)
{
    return openKey(root, keyPath);
}

bool clsRegistry::ValueExists(const QString& keyPath, const QString& valueName, RootKey root)
{
    if (!openKey(root, keyPath))
        return false;
    // readValue would leave ERROR_BADKEY for an absent value, although absence is a normal answer
    // here.
    const int32_t openResult = m_error;
    Stored v;
    const bool found = readValue(root, keyPath, valueName, v);
    m_error = openResult;  // the query keeps no error of its own
    return found;
}

// The result is the byte count. With def returned, bytes keeps what the caller had in it.
int32_t clsRegistry::ReadBinary(const QString& keyPath, const QString& valueName, QByteArray& bytes,
                                int32_t def, RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_BINARY)
        return def;
    bytes = v.data;
    return int32_t(bytes.size());
}

// Reads the two-byte form that WriteBoolean stores; any nonzero number counts as true. Fewer than
// two bytes give def, as the conversion would otherwise read past the data.
bool clsRegistry::ReadBoolean(const QString& keyPath, const QString& valueName, bool def, RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_BINARY || v.data.size() < 2)
        return def;
    return qFromLittleEndian<int16_t>(v.data.constData()) != 0;
}

int32_t clsRegistry::ReadNumber(const QString& keyPath, const QString& valueName, int32_t def, RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_DWORD || v.data.size() < 4)
        return def;
    return qFromLittleEndian<int32_t>(v.data.constData());
}

QString clsRegistry::ReadString(const QString& keyPath, const QString& valueName, const QString& def,
                                RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_SZ)
        return def;
    QByteArray d = v.data;
    if (d.endsWith('\0'))
        d.chop(1);
    return QString::fromUtf8(d);
}

// The result is the last index, not the count: "a", "b" gives 1. An empty stored list gives -1
// whatever def is. When def is returned, items is left unchanged.
int32_t clsRegistry::ReadStringArray(const QString& keyPath, const QString& valueName, QStringList& items,
                                     int32_t def, RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_MULTI_SZ)
        return def;
    QByteArray d = v.data;
    // Both closing NULs must go before the split, or each would add an empty item: 61 00 62 00 00
    // becomes 61 00 62, which splits into "a" and "b".
    if (d.endsWith(QByteArray(2, '\0')))
        d.chop(2);
    items.clear();
    // The closing NULs alone hold no item: an empty list.
    if (d.isEmpty())
        return -1;
    for (const QByteArray& part : d.split('\0'))
        items << QString::fromUtf8(part);
    return int32_t(items.size()) - 1;
}

QString clsRegistry::ReadStringEnviron(const QString& keyPath, const QString& valueName, const QString& def,
                                       bool expand, RootKey root)
{
    Stored v;
    if (!readValue(root, keyPath, valueName, v) || v.type != REG_EXPAND_SZ)
        return def;
    QByteArray d = v.data;
    if (d.endsWith('\0'))
        d.chop(1);
    const QString s = QString::fromUtf8(d);
    return expand ? expandEnvironment(s) : s;
}

// True is stored as -1, the bytes FF FF, and false as 00 00, both under REG_BINARY because the
// value types have no boolean of their own.
void clsRegistry::WriteBoolean(const QString& keyPath, const QString& valueName, bool value, RootKey root)
{
    QByteArray d(2, '\0');
    qToLittleEndian<int16_t>(value ? -1 : 0, d.data());
    writeValue(root, keyPath, valueName, REG_BINARY, d);
}

void clsRegistry::WriteNumber(const QString& keyPath, const QString& valueName, int32_t value, RootKey root)
{
    QByteArray d(4, '\0');
    qToLittleEndian<int32_t>(value, d.data());
    writeValue(root, keyPath, valueName, REG_DWORD, d);
}

void clsRegistry::WriteString(const QString& keyPath, const QString& valueName, const QString& value,
                              RootKey root)
{
    writeValue(root, keyPath, valueName, REG_SZ, textData(value));
}

// One NUL between the items and two at the end, the layout ReadStringArray takes apart. An empty
// list is stored as the two closing NULs alone.
void clsRegistry::WriteStringArray(const QString& keyPath, const QString& valueName, const QStringList& items,
                                   RootKey root)
{
    QByteArray d;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            d.append('\0');
        d.append(items[i].toUtf8());
    }
    d.append(QByteArray(2, '\0'));
    writeValue(root, keyPath, valueName, REG_MULTI_SZ, d);
}

// The text is stored with its %NAME% references as they are; they are resolved at each read, with
// the environment of that moment.
void clsRegistry::WriteStringEnviron(const QString& keyPath, const QString& valueName, const QString& value,
                                     RootKey root)
{
    writeValue(root, keyPath, valueName, REG_EXPAND_SZ, textData(value));
}

}  // namespace vx::common
