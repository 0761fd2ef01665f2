#pragma once
// Small helpers over pugixml for package parts whose writers may or may not
// put a namespace prefix on element names: elements are matched by local name.

#include <QByteArray>
#include <QString>
#include <clocale>
#include <locale.h>
#include <pugixml.hpp>

namespace vx::office::xml {

inline const char* localName(const char* name)
{
    const char* colon = nullptr;
    for (const char* p = name; *p; ++p)
        if (*p == ':')
            colon = p;
    return colon ? colon + 1 : name;
}

inline bool is(const pugi::xml_node& n, const char* local)
{
    return n.type() == pugi::node_element && std::string_view(localName(n.name())) == local;
}

inline pugi::xml_node child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (is(c, local))
            return c;
    return {};
}

// The attribute with this local name (any prefix).
inline pugi::xml_attribute attr(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::string_view(localName(a.name())) == local)
            return a;
    return {};
}

inline QString text(const pugi::xml_attribute& a) { return QString::fromUtf8(a.value()); }
inline QString text(const pugi::xml_node& n) { return QString::fromUtf8(n.child_value()); }

// Calls f for each child element with this local name.
template <typename F>
void each(const pugi::xml_node& n, const char* local, F f)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (is(c, local))
            f(c);
}

// The text without the characters XML 1.0 cannot hold (control characters
// other than tab, LF and CR; U+FFFE, U+FFFF; unpaired surrogates). Writers
// drop them: a file with them is refused by every other reader.
QString xmlSafe(const QString& text);

// Parses a part; throws OfficeError naming what for on malformed XML.
void parse(pugi::xml_document& doc, const QByteArray& data, const QString& what);

// Starts a part in an empty document: the XML declaration (version 1.0,
// UTF-8, standalone="yes" when asked) and the root element, returned.
pugi::xml_node beginPart(pugi::xml_document& doc, const char* rootName, bool standalone = false);

// A finished document as bytes (UTF-8, with declaration, not indented).
QByteArray serialize(const pugi::xml_document& doc);

// The C library's number forms for this thread while it lives. A package's
// numbers (widths, margins, cell values) are written and read in the
// format's own form whatever decimal separator the desktop's locale gives
// printf and strtod, which the zip and XML libraries use.
class CNumbers {
public:
    CNumbers()
    {
        const locale_t base = duplocale(LC_GLOBAL_LOCALE);
        m_c = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!m_c && base)
            freelocale(base);
        if (m_c)
            m_before = uselocale(m_c);
    }
    ~CNumbers()
    {
        if (!m_c)
            return;
        uselocale(m_before);
        freelocale(m_c);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t m_c = nullptr;
    locale_t m_before = nullptr;
};

// Drawings in Office Open XML packages measure in EMU.
constexpr double kEmuPerMm = 36000.0;

}  // namespace vx::office::xml
