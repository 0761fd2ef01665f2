/*
 * Keeps settings by application, section and key in one UTF-8 text file that several programs may
 * write. Reads use a parsed copy in memory, which is read again when the file's stamp has changed.
 * A change is a function on that copy: it runs under a lock file over the current content, and the
 * whole file is then replaced. While deferring, changes are applied in memory and kept in a list
 * for one write at the end. A file that does not parse is renamed aside; one that cannot be opened
 * or moved refuses writes.
 */
#include "platform/settings/settings_store.h"

#include "platform/files/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QStringDecoder>

#include <functional>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace vx::settings {

namespace {

// How long a writer waits for another program's write to finish.
constexpr int kLockTimeoutMs = 10000;

// Identity of the file's current version. Writers always replace the file
// by a rename, so the inode changes on every write even within one tick of
// the file system's clock.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    // Stays 0 outside Linux, as does device; there the comparison rests on existence, size and the
    // two times.
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};

// A missing file gives the default stamp, so two looks at an absent file compare equal and cause
// no new read. On Linux any failure of stat counts as missing.
FileStamp stampOf(const QString& path) {
    FileStamp s;
#ifdef Q_OS_LINUX
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
#else
    const QFileInfo fi(path);
    if (!fi.exists())
        return s;
    s.exists = true;
    s.size = fi.size();
    // Milliseconds are brought to the nanosecond unit of the field; the precision stays that of a
    // millisecond.
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    s.ctimeNs = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

// Keys are looked up by this folded form, so "Port" and "PORT" are one key.
QString foldName(const QString& name) {
    return name.toCaseFolded();
}

// Names (application, section, key) are percent-encoded where a character
// would break the line structure; everything else stays readable.
QString encodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name.at(i);
        const char16_t u = c.unicode();
        // A space at either end is hard to see in the file, so " a" is written as "%20a".
        const bool edgeSpace = (u == u' ' || u == u'\t') && (i == 0 || i == n - 1);
        // At the start of a line these would make parse skip the entry as a comment.
        const bool leading = i == 0 && (u == u';' || u == u'#');
        // The percent sign is among them so that a literal one survives decoding: "a=5%" becomes
        // "a%3D5%25".
        const bool special = u < 0x20 || u == 0x7f || u == u'%' || u == u'\\' || u == u'[' ||
                             u == u']' || u == u'=';
        // Half of a surrogate pair has no UTF-8 form and would be lost in toUtf8, so its code unit
        // is written out: 0xD800 as %ud800.
        const bool loneSurrogate =
            (c.isHighSurrogate() && !(i + 1 < n && name.at(i + 1).isLowSurrogate())) ||
            (c.isLowSurrogate() && !(i > 0 && name.at(i - 1).isHighSurrogate()));
        if (loneSurrogate) {
            out += QStringLiteral("%u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else if (edgeSpace || leading || special) {
            out += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads exactly the given number of hex digits from pos, in either case, and leaves out untouched
// on failure. "3D" gives 3 * 16 + 13 = 61.
bool readHex(const QString& s, qsizetype pos, int digits, int& out) {
    if (pos + digits > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < digits; ++i) {
        const int h = hexValue(s.at(pos + i));
        if (h < 0)
            return false;
        v = v * 16 + h;
    }
    out = v;
    return true;
}

// The reverse of encodeName. A raw structural character, a broken escape or an empty result is
// refused, and parse then takes the whole file as damaged.
bool decodeName(const QString& text, QString& out) {
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u'[' || c == u']' || c == u'=')
            return false;
        if (c != u'%') {
            out += c;
            continue;
        }
        int v = 0;
        // The letter u is no hex digit, so %uXXXX cannot be mistaken for %XX.
        if (i + 1 < text.size() && text.at(i + 1) == u'u') {
            if (!readHex(text, i + 2, 4, v))
                return false;
            // The escape is six characters long; the loop's own step is the sixth.
            i += 5;
        } else {
            if (!readHex(text, i + 1, 2, v))
                return false;
            i += 2;
        }
        out += QChar(char16_t(v));
    }
    return !out.isEmpty();
}

// Values keep every character: backslash escapes for the few that would
// break a line.
QString escapeValue(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += QLatin1String("\\\\");
        } else if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\r') {
            // Left raw at the end of a value, it would be cut off by parse as part of a CRLF line
            // end.
            out += QLatin1String("\\r");
        } else if ((u < 0x20 && u != u'\t') || u == 0x7f) {
            // Tab stays as it is, while 0x01 becomes \x01.
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else if ((c.isHighSurrogate() && !(i + 1 < n && value.at(i + 1).isLowSurrogate())) ||
                   (c.isLowSurrogate() && !(i > 0 && value.at(i - 1).isHighSurrogate()))) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

// The reverse of escapeValue. A backslash at the very end, an unknown letter after one, or missing
// hex digits make it false; out may then hold the part read so far.
bool unescapeValue(QStringView text, QString& out) {
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        const char16_t e = text.at(i).unicode();
        int v = 0;
        switch (e) {
        case u'\\': out += QLatin1Char('\\'); break;
        case u'n': out += QLatin1Char('\n'); break;
        case u'r': out += QLatin1Char('\r'); break;
        case u'x':
            if (!readHex(text.toString(), i + 1, 2, v))
                return false;
            out += QChar(char16_t(v));
            i += 2;
            break;
        case u'u':
            if (!readHex(text.toString(), i + 1, 4, v))
                return false;
            out += QChar(char16_t(v));
            i += 4;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The list holds order and spelling, the hash finds a key without a search. The two must change
// together, because the hash stores positions in the list.
struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;  // first-written order
    QHash<QString, qsizetype> index;          // folded key -> position in entries

    void set(const QString& key, const QString& value) {
        const QString folded = foldName(key);
        const auto it = index.constFind(folded);
        if (it != index.constEnd()) {
            // Only the value changes, so the key keeps its place and the spelling it was first
            // stored with.
            entries[*it].second = value;
        } else {
            index.insert(folded, entries.size());
            entries.append({key, value});
        }
    }
    // The pointer leads into entries and holds only until the section is changed.
    const QString* find(const QString& key) const {
        const auto it = index.constFind(foldName(key));
        return it == index.constEnd() ? nullptr : &entries.at(*it).second;
    }
    bool remove(const QString& key) {
        const auto it = index.find(foldName(key));
        if (it == index.end())
            return false;
        entries.removeAt(*it);
        // Positions behind the removed entry are now one too high, so the index is built anew:
        // with entry 0 of three removed, the former 1 and 2 are at 0 and 1.
        index.clear();
        for (qsizetype i = 0; i < entries.size(); ++i)
            index.insert(foldName(entries.at(i).first), i);
        return true;
    }
};

struct App {
    QString name;
    QList<Section> sections;

    qsizetype sectionIndex(const QString& section) const {
        for (qsizetype i = 0; i < sections.size(); ++i)
            if (sections.at(i).name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    Section* find(const QString& section) {
        const qsizetype i = sectionIndex(section);
        return i < 0 ? nullptr : &sections[i];
    }
};

struct Store {
    QList<App> apps;

    qsizetype appIndex(const QString& app) const {
        for (qsizetype i = 0; i < apps.size(); ++i)
            if (apps.at(i).name.compare(app, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    App* findApp(const QString& app) {
        const qsizetype i = appIndex(app);
        return i < 0 ? nullptr : &apps[i];
    }
    Section* findSection(const QString& app, const QString& section) {
        App* a = findApp(app);
        return a ? a->find(section) : nullptr;
    }
    // Finds the section, or appends it, and its application if need be. The reference points into
    // the lists, so do not keep it across a call that adds or removes a section or an application.
    Section& section(const QString& app, const QString& section) {
        App* a = findApp(app);
        if (!a) {
            apps.append(App{app, {}});
            a = &apps.last();
        }
        Section* s = a->find(section);
        if (!s) {
            a->sections.append(Section{section, {}, {}});
            s = &a->sections.last();
        }
        return *s;
    }
};

// Parses the whole file; false when any line is not ours.
bool parse(const QByteArray& bytes, Store& store) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Bytes that are not UTF-8 make the file damaged; read as replacement characters, they would
    // become permanent with the next write.
    if (decoder.hasError())
        return false;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Null until the first header, so an entry before it is refused below. It is set anew by each
    // header, the only place here where the lists grow, and so stays valid in between.
    Section* current = nullptr;
    QString name, value;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        // Accepts CRLF line ends. A carriage return that belongs to a value is stored as an escape
        // and is not touched here.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return false;
            const QStringView inner = line.mid(1, line.size() - 2);
            // A backslash within a name is written as %5C, so the first one is the separator.
            const qsizetype sep = inner.indexOf(u'\\');
            if (sep < 0)
                return false;
            QString app, section;
            if (!decodeName(inner.left(sep).toString(), app) ||
                !decodeName(inner.mid(sep + 1).toString(), section))
                return false;
            current = &store.section(app, section);
            continue;
        }
        // The first equals sign ends the name, since one inside a name is written as %3D: a=b=c is
        // key a with value b=c. At position 0 it would mean an empty name.
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            return false;
        if (!decodeName(line.left(eq).toString(), name) || !unescapeValue(line.mid(eq + 1), value))
            return false;
        // A key that occurs twice keeps its first place and takes the last value; a repeated
        // header continues the section it names.
        current->set(name, value);
    }
    return true;
}

// Writes applications and sections in the order of their lists. Comment lines added by hand are
// skipped by parse, so they are not in the store and do not survive a write.
QByteArray serialize(const Store& store) {
    QString out = QStringLiteral(
        "; Per-user settings of Vexlan programs (UTF-8).\n"
        "; [application\\section], then key=value; names use %XX, values \\\\ \\n \\r \\xXX.\n");
    for (const App& a : store.apps) {
        for (const Section& s : a.sections) {
            out += QLatin1Char('\n') + QLatin1Char('[') + encodeName(a.name) + QLatin1Char('\\') +
                   encodeName(s.name) + QLatin1String("]\n");
            for (const auto& kv : s.entries)
                out += encodeName(kv.first) + QLatin1Char('=') + escapeValue(kv.second) +
                       QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

// An empty name would be written as a line that parse refuses, and the next read would take the
// whole file as damaged.
void requireName(const QString& name, const char* what) {
    if (name.isEmpty())
        throw SettingsError(QStringLiteral("The settings %1 name is empty.").arg(QLatin1String(what)));
}

}  // namespace

// The state behind the public methods: refresh and load bring the copy up to the file, write and
// writeNow carry a change into it. Setting loaded to false makes the next access read the file
// again, whatever the stamp says.
struct SettingsStore::Impl {
    QString path;
    // Public methods that use the state below hold it throughout. It is not recursive, so a change
    // function must work on the store it is given and not call the public methods.
    QMutex mutex;
    Store store;
    FileStamp stamp;
    bool loaded = false;
    // Goes up when a new version of the file is read, after a write and with each deferred change
    // that altered something. Only a difference between two values has a meaning.
    qint64 changes = 0;
    QString damagedKeptAs;
    // The damaged file could not be set aside: never overwrite it.
    bool damagedInPlace = false;
    // The file exists but would not open. Reads then behave as if it were empty, and writes throw
    // so that its content is not replaced by that emptiness.
    bool unreadable = false;
    // Temporary files of a killed run are removed at our first read and
    // again at our first write.
    bool leftoversRemoved = false;
    // While deferring, changes live in memory (and are applied again over
    // every fresh read of the file) until one write puts them all in place.
    int deferring = 0;
    std::vector<std::function<bool(Store&)>> pending;

    QString lockPath() const { return path + QStringLiteral(".lock"); }

    // Re-reads the file when another write replaced it. Caller holds mutex.
    void refresh() {
        // Taken before the file is read. If a writer replaces the file in between, a good read is
        // kept with the older stamp, and the next call sees a difference and reads again.
        const FileStamp now = stampOf(path);
        if (loaded && now == stamp)
            return;
        load(now, false);
    }

    void load(const FileStamp& now, bool haveLock) {
        if (!loaded)
            vx::files::removeLeftoverTempFiles(QFileInfo(path).absolutePath());
        Store fresh;
        bool ok = true;
        unreadable = false;
        if (now.exists) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                ok = parse(f.readAll(), fresh);
            else
                unreadable = true;  // e.g. permissions: show nothing, never overwrite it
        }
        if (!ok) {
            keepDamagedAside(haveLock);
            fresh = Store();
        } else {
            damagedInPlace = false;
        }
        // Has to be worked out before the stamp is overwritten below; a load forced by loaded
        // being false counts as a change too.
        const bool changed = !loaded || !(now == stamp);
        // Without this, a new version written by another program would hide the changes made while
        // deferring.
        for (const auto& change : pending)
            change(fresh);
        store = std::move(fresh);
        stamp = ok ? now : stampOf(path);
        loaded = true;
        if (changed)
            ++changes;
    }

    // A file we cannot read is set aside under a dated name before anything
    // replaces it, under the writers' lock so no write is in between.
    void keepDamagedAside(bool haveLock) {
        vx::files::FileLock lock(lockPath());
        // A caller that holds the lock already must not wait for it a second time. Without the
        // lock a writer may be replacing the file right now, so the file stays and writes are
        // refused.
        if (!haveLock && !lock.lock(kLockTimeoutMs)) {
            damagedInPlace = true;
            return;
        }
        // Another program may have set it aside or rewritten it meanwhile.
        QFile f(path);
        if (!f.exists()) {
            damagedInPlace = false;
            return;
        }
        Store probe;
        if (f.open(QIODevice::ReadOnly) && parse(f.readAll(), probe)) {
            f.close();
            damagedInPlace = false;
            return;  // a good version is there now; the next read takes it
        }
        f.close();
        const QString base = path + QStringLiteral(".damaged-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target = base;
        // A second damaged file within the same second gets the ending -2, the next -3, so no
        // earlier copy is lost.
        for (int i = 2; QFile::exists(target); ++i)
            target = base + QLatin1Char('-') + QString::number(i);
        if (QFile::rename(path, target)) {
            damagedKeptAs = target;
            damagedInPlace = false;
        } else {
            damagedInPlace = true;
        }
    }

    // One change under the writers' lock, applied to the file as it is now;
    // while deferring, kept for the write that ends it.
    void write(const std::function<bool(Store&)>& change) {
        QMutexLocker guard(&mutex);
        if (deferring > 0) {
            // Brings in other programs' writes first, so the change is judged against current
            // content. The lock file is not taken, as the change itself writes nothing yet.
            refresh();
            if (unreadable)
                throw SettingsError(QStringLiteral("Cannot read the settings file %1.").arg(path));
            if (change(store)) {
                pending.push_back(change);
                ++changes;
            }
            return;
        }
        writeNow(change);
    }

    // Caller holds mutex.
    void writeNow(const std::function<bool(Store&)>& change) {
        // The lock file lies in this same folder, so the folder has to exist before the lock is
        // tried.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw SettingsError(QStringLiteral("Cannot create the settings folder %1.").arg(folder));
        vx::files::FileLock lock(lockPath());
        if (!lock.lock(kLockTimeoutMs)) {
            if (lock.isHeldElsewhere())
                throw SettingsError(QStringLiteral("The settings file %1 is locked by another program.").arg(path));
            throw SettingsError(QStringLiteral("Cannot lock the settings file %1: %2").arg(path, lock.errorString()));
        }
        if (!leftoversRemoved) {
            vx::files::removeLeftoverTempFiles(folder);
            leftoversRemoved = true;
        }
        // The copy read last is the file's when the file was not replaced since.
        const FileStamp now = stampOf(path);
        // The stamp was taken under the lock, so no other writer that takes it can come between
        // this check and our write. An unreadable or damaged file is tried again even with an
        // equal stamp, since the cause may lie outside the file.
        if (!loaded || !(now == stamp) || unreadable || damagedInPlace)
            load(now, true);
        if (unreadable)
            throw SettingsError(QStringLiteral("Cannot read the settings file %1.").arg(path));
        if (damagedInPlace)
            throw SettingsError(QStringLiteral("The settings file %1 is damaged and could not be set aside.").arg(path));
        if (!change(store))
            return;  // nothing changed
        QString why;
        bool noRoom = false;
        if (!vx::files::writeFileAtomically(path, serialize(store), &why, &noRoom)) {
            // Left as loaded, a second try with the same value would find it in memory and report
            // success without a write.
            loaded = false;  // our copy holds a change the file does not
            throw SettingsError(QStringLiteral("Cannot write the settings file %1: %2").arg(path, why), noRoom);
        }
        // Still under the lock, so this is the stamp of our own version and the next refresh need
        // not read it back.
        stamp = stampOf(path);
        ++changes;
    }
};

SettingsStore::SettingsStore(const QString& file) : d(std::make_shared<Impl>()) {
    d->path = file;
}

// A non-empty VEXLAN_SETTINGS replaces the whole path, file name included.
QString SettingsStore::defaultPath() {
    const QString env = qEnvironmentVariable("VEXLAN_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexlan/settings.ini");
}

QString SettingsStore::path() const {
    return d->path;
}

// The default is returned only for a missing entry; a stored empty value comes back empty. The
// result is copied while the mutex is held, because the pointer into the store may not outlast it.
QString SettingsStore::getSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& def) const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    const Section* s = d->store.findSection(app, section);
    const QString* v = s ? s->find(key) : nullptr;
    return v ? *v : def;
}

// Tells a stored empty value from a missing one, which getSetting with an empty default cannot.
bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    const Section* s = d->store.findSection(app, section);
    return s && s->find(key);
}

void SettingsStore::saveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value) {
    requireName(app, "application");
    requireName(section, "section");
    requireName(key, "key");
    {
        // A value the file holds already needs neither the lock nor a write.
        QMutexLocker guard(&d->mutex);
        d->refresh();
        if (!d->unreadable && !d->damagedInPlace) {
            const Section* s = d->store.findSection(app, section);
            const QString* old = s ? s->find(key) : nullptr;
            if (old && *old == value)
                return;
        }
    }
    // The value is compared again inside, because the mutex was released and another program may
    // have written since. Everything is captured by copy: while deferring, the function outlives
    // this call.
    d->write([=](Store& store) {
        Section* s = store.findSection(app, section);
        const QString* old = s ? s->find(key) : nullptr;
        if (old && *old == value)
            return false;
        store.section(app, section).set(key, value);
        return true;
    });
}

// The whole list goes out in one write, so the file gets all entries or none. Names are checked
// before anything changes, and of two entries with the same key the later one stays.
void SettingsStore::saveSettings(const QString& app, const QList<SettingEntry>& entries) {
    requireName(app, "application");
    for (const SettingEntry& e : entries) {
        requireName(e.section, "section");
        requireName(e.key, "key");
    }
    d->write([=](Store& store) {
        bool changed = false;
        for (const SettingEntry& e : entries) {
            Section* s = store.findSection(app, e.section);
            const QString* old = s ? s->find(e.key) : nullptr;
            if (old && *old == e.value)
                continue;
            store.section(app, e.section).set(e.key, e.value);
            changed = true;
        }
        return changed;
    });
}

// An empty section name deletes the whole application, an empty key the whole section. When the
// target is not there, the function reports no change and the file is not written for it.
void SettingsStore::deleteSetting(const QString& app, const QString& section, const QString& key) {
    requireName(app, "application");
    d->write([=](Store& store) {
        const qsizetype ai = store.appIndex(app);
        if (ai < 0)
            return false;
        if (section.isEmpty()) {
            store.apps.removeAt(ai);
            return true;
        }
        App& a = store.apps[ai];
        const qsizetype si = a.sectionIndex(section);
        if (si < 0)
            return false;
        if (key.isEmpty()) {
            a.sections.removeAt(si);
            // An application is in the file only through its section headers. Without sections it
            // would be gone at the next read, so it is removed from memory as well.
            if (a.sections.isEmpty())
                store.apps.removeAt(ai);
            return true;
        }
        // A section that loses its last key stays, as a bare header.
        return a.sections[si].remove(key);
    });
}

void SettingsStore::replaceSection(const QString& app, const QString& section,
                                   const QList<QPair<QString, QString>>& entries) {
    requireName(app, "application");
    requireName(section, "section");
    for (const auto& e : entries)
        requireName(e.first, "key");
    d->write([=](Store& store) {
        Section& s = store.section(app, section);
        // Order and spelling count here: the same pairs in another order, or a key in other
        // capitals, are a change and are written.
        if (s.entries == entries)
            return false;
        s.entries.clear();
        s.index.clear();
        for (const auto& [key, value] : entries)
            s.set(key, value);
        return true;
    });
}

// Gives a copy in first-written order; an unknown application or section gives an empty list, the
// same as a section without keys.
QList<QPair<QString, QString>> SettingsStore::getAllSettings(const QString& app,
                                                             const QString& section) const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    const Section* s = d->store.findSection(app, section);
    return s ? s->entries : QList<QPair<QString, QString>>();
}

// Names come back in the spelling they were first stored with, in the order of the file.
QStringList SettingsStore::sections(const QString& app) const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    QStringList out;
    if (const App* a = d->store.findApp(app))
        for (const Section& s : a->sections)
            out << s.name;
    return out;
}

void SettingsStore::beginDeferring() {
    QMutexLocker guard(&d->mutex);
    // Calls nest: with two begun, the first endDeferring only lowers the count to 1 and the second
    // one writes.
    ++d->deferring;
}

bool SettingsStore::endDeferring(QString* why) {
    QMutexLocker guard(&d->mutex);
    // A call with no matching beginDeferring does nothing and reports success.
    if (d->deferring == 0 || --d->deferring > 0)
        return true;
    std::vector<std::function<bool(Store&)>> changes;
    // The list has to be empty before the load inside writeNow. Otherwise load would apply the
    // changes itself, each would then find its value in place, and nothing would be written.
    changes.swap(d->pending);
    if (changes.empty())
        return true;
    try {
        // The file as it is now, with every kept change over it in order.
        d->loaded = false;
        // The copy in memory holds the deferred changes already and would report nothing to do, so
        // loaded was set to false to have them run over a fresh read.
        d->writeNow([&](Store& store) {
            bool any = false;
            for (const auto& change : changes)
                any = change(store) || any;
            return any;
        });
    } catch (const SettingsError& e) {
        // Takes memory back to what the file holds. The deferred changes have left the pending
        // list, so after a failure they no longer show.
        d->loaded = false;
        if (why)
            *why = e.message();
        return false;
    }
    return true;
}

// Refreshes first, so that a write by another program shows in the number without any other call
// before it.
qint64 SettingsStore::changeStamp() const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    return d->changes;
}

// Names the copy set aside last through this state, and is empty when there was none. The refresh
// may itself be what finds the damage and moves the file.
QString SettingsStore::damagedFileKeptAs() const {
    QMutexLocker guard(&d->mutex);
    d->refresh();
    return d->damagedKeptAs;
}

}  // namespace vx::settings
