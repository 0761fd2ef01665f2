// Setting and reading many keys of one text at once gives exactly what
// VarSet and VarGet give key after key, on tidy texts and on the untidy ones
// that send the writer back to one key at a time.

#include "common/key_value_text.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

using Pairs = std::vector<std::pair<QString, QVariant>>;

QString oneByOne(const Pairs& pairs, QString text)
{
    for (const auto& [k, v] : pairs)
        text = VarSet(k, v, text);
    return text;
}

const char* const kTexts[] = {
    "",
    "\r\nA=1\r\nB=2\r\n",
    "A=1\r\nB=2",                       // no line ends around
    "\r\nForeign=x\r\nb=old\r\n",       // a key in another case
    "\r\n  B=indented\r\nC = spaced\r\n",
    "\r\nA=1\r\n\r\n\r\nB=2\r\n",        // empty lines
    "\r\nA=1\tx\r\nTab\t=2\r\n",         // tabs
    "\r\nB=first\r\nB=second\r\n",       // a key twice
    "\r\nAB=1\r\nA=2\r\n",               // a key that starts another
    "\r\nA=1\nB=2\r\n",                  // a lone line feed
    "\r\nX=a=b\r\nnoequals\r\n=lead\r\n",
};

}  // namespace

TEST(KeyValueMany, SettingManyKeysEqualsSettingThemOneByOne)
{
    const Pairs pairsList[] = {
        {{"A", 5}, {"B", QStringLiteral("two")}, {"C", 1.5}, {"A", QStringLiteral("again")}},
        {{"b", QStringLiteral("new")}, {"Z", QString()}, {"Q", QStringLiteral("x = y")}},
        {{"B", QStringLiteral("multi\r\nline")}, {"D", QStringLiteral("tab\there")}, {"E", QStringLiteral("end ")}},
        {{"A", 1}},
    };
    for (const char* t : kTexts) {
        for (const Pairs& pairs : pairsList) {
            const QString text = QString::fromLatin1(t);
            EXPECT_EQ(VarSetAll(pairs, text), oneByOne(pairs, text)) << t;
        }
    }
    EXPECT_EQ(VarSetAll({}, QStringLiteral("A=1")), QStringLiteral("A=1"));
}

TEST(KeyValueMany, TheTableGivesWhatVarGetGives)
{
    const char* const keys[] = {"A", "a", "B", "b", "C", "AB", "X", "Tab", "noequals", "Foreign", "missing", ""};
    for (const char* t : kTexts) {
        const QString text = QString::fromLatin1(t);
        const VarLookup table = VarTable(text);
        for (const char* k : keys)
            EXPECT_EQ(VarOf(table, QString::fromLatin1(k)), VarGet(QString::fromLatin1(k), text)) << t << " key " << k;
    }
}
