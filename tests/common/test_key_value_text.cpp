#include "common/key_value_text.h"
#include "common_fixture.h"

#include <gtest/gtest.h>

using namespace vx::common;

namespace {

// "¶" in the cases stands for CR LF.
QString t(const char* s)
{
    return QString::fromUtf8(s).replace(QStringLiteral("¶"), QStringLiteral("\r\n"));
}

struct GetCase {
    const char* key;
    const char* text;
    const char* value;
};

TEST(VarGet, Cases)
{
    const GetCase cases[] = {
        {"Color", "¶Color=red¶", "red"},
        {"Color", "¶color =  red ¶", "red"},
        {"x", "¶a=1¶", ""},
        {"x", "", ""},
        {"b", "¶a=1¶b= last line ", "last line"},
        {"a", "¶a=x=y¶", "x=y"},
        {"a", "¶a=¶", ""},
        // keys match at line starts only: never inside a longer key
        {"Color", "¶FillColor=blue¶Color=red¶", "red"},
        {"Color", "¶FillColor=blue¶", ""},
        // a first line without CR LF before it
        {"a", "a=1¶b=2¶", "1"},
        // tabs are no blanks
        {"a", "¶a=\t1 ¶", "\t1"},
        // a key indented by hand is still the line's key
        {"Color", "¶  Color=red¶", "red"},
        {"Color", "\tColor=red¶", "red"},
        {"Color", "¶x Color=red¶", ""},
    };
    for (const GetCase& c : cases) {
        const QString text = t(c.text);
        EXPECT_EQ(VarGet(QString::fromUtf8(c.key), text), t(c.value)) << c.key << " in " << c.text;
    }
}

TEST(KeyValueText, TheCallersTextStaysAsItWas)
{
    QString text = t("¶a =1\t¶");
    const QString before = text;
    EXPECT_EQ(VarGet(QStringLiteral("A"), text), QStringLiteral("1\t"));
    EXPECT_EQ(VarSet(QStringLiteral("b"), 2, text), t("¶a=1¶b=2¶"));
    EXPECT_EQ(VarRemove(QStringLiteral("a"), text), t("¶"));
    EXPECT_EQ(text, before);
}

struct SetCase {
    const char* key;
    const char* value;
    const char* text;
    const char* result;
};

TEST(VarSet, Cases)
{
    const SetCase cases[] = {
        {"a", "5", "", "¶a=5¶"},
        {"a", "5", "¶a=1¶b=2¶", "¶a=5¶b=2¶"},
        {"a", "5", "¶A=1¶b=2¶", "¶a=5¶b=2¶"},
        {"c", "3", "¶a=1¶b=2¶", "¶a=1¶b=2¶c=3¶"},
        {"c", "3", "¶a=1¶¶b=2¶", "¶a=1¶b=2¶c=3¶"},
        {"a", "5", "¶a=1¶¶b=2¶", "¶a=5¶¶b=2¶"},
        {"b", "9", "¶a=1¶b=2", "¶a=1¶b=9¶"},
        {"a", "5", "¶a =1¶", "¶a=5¶"},
        // a key inside a longer key is not the key
        {"Color", "red", "¶FillColor=blue¶", "¶FillColor=blue¶Color=red¶"},
        // a first line without CR LF before it is replaced, not duplicated
        {"a", "5", "a=1¶b=2¶", "¶a=5¶b=2¶"},
        {"a", "5", "a=1", "¶a=5¶"},
        // an indented line is replaced, not followed by a second one
        {"a", "5", "¶  a=1¶b=2¶", "¶a=5¶b=2¶"},
        {"a", "5", "\ta=1¶b=2¶", "¶a=5¶b=2¶"},
    };
    for (const SetCase& c : cases) {
        const QString text = t(c.text);
        EXPECT_EQ(VarSet(QString::fromUtf8(c.key), QString::fromUtf8(c.value), text), t(c.result))
            << c.key << " in " << c.text;
    }
}

TEST(VarSet, TabsAndLineEndsGo)
{
    EXPECT_EQ(VarSet(QStringLiteral("a"), 5, t("¶a=1¶b=x\ty¶")), t("¶a=5¶b=xy¶"));
    // a line end in a value would start a line of its own
    EXPECT_EQ(VarSet(QStringLiteral("a"), QStringLiteral("x\r\ny"), QString()), t("¶a=xy¶"));
}

TEST(VarSet, ValuesAsText)
{
    vx::test::DecimalSeparatorScope comma(u',');
    EXPECT_EQ(VarSet(QStringLiteral("w"), 12.5, QString()), t("¶w=12,5¶"));
    EXPECT_EQ(VarSet(QStringLiteral("w"), QVariant(), QString()), t("¶w=¶"));
    EXPECT_EQ(VarSet(QStringLiteral("w"), 7, QString()), t("¶w=7¶"));
}

TEST(VarSet, WhatIsSetIsWhatIsRead)
{
    const char* texts[] = {"", "a=1", "a=1¶b=2", "¶FillColor=1¶", "x¶¶a = 3 ¶a=4¶", "¶b=2¶a=1", " a=1¶", "¶\t A=1¶"};
    for (const char* s : texts) {
        const QString text = t(s);
        const QString stored = VarSet(QStringLiteral("a"), QStringLiteral("new value"), text);
        EXPECT_EQ(VarGet(QStringLiteral("a"), stored), QStringLiteral("new value")) << s;
        EXPECT_EQ(VarGet(QStringLiteral("A"), stored), QStringLiteral("new value")) << s;
    }
}

// Values a plain line would change, written in the exact form: every reader
// gets them back byte for byte, also after later edits of the text tidy it.
TEST(VarSetExact, ValuesComeBackByteForByte)
{
    const QString values[] = {
        QStringLiteral("spring\r\nsecond line\r\n\tindented "),
        QStringLiteral(" 08.03.2024 "),
        QStringLiteral("a = b"),
        QStringLiteral("x  =y"),
        QStringLiteral("tab\there"),
        QStringLiteral("\r\n"),
        QStringLiteral("  "),
        QStringLiteral("lone\rcarriage and\nline feed"),
        QStringLiteral(" ends with a backslash\\"),
        QStringLiteral("\\\" looks like the form \\q\""),
        QStringLiteral("\\\"x\""),
    };
    for (const QString& v : values) {
        const QString text = VarSet(QStringLiteral("Note"), v, t("¶a=1¶"), VarValues::Exact);
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3) << v.toStdString();  // one line for the value
        EXPECT_FALSE(text.contains(u'\t')) << v.toStdString();
        EXPECT_EQ(VarGet(QStringLiteral("note"), text), v);
        EXPECT_EQ(VarOf(VarTable(text), QStringLiteral("NOTE")), v);
        // Other keys set on the text later (tabs removed, blanks before "="
        // dropped, empty lines collapsed) leave the value as it was.
        QString edited = VarSet(QStringLiteral("b"), QStringLiteral("2"), text);
        edited = VarSetAll({{QStringLiteral("a"), 5}, {QStringLiteral("c"), QStringLiteral("x\ty")}}, edited);
        EXPECT_EQ(VarGet(QStringLiteral("Note"), edited), v);
        EXPECT_EQ(VarGet(QStringLiteral("Note"), VarRemove(QStringLiteral("a"), edited)), v);
        // Many keys at once write the same text.
        EXPECT_EQ(VarSetAll({{QStringLiteral("a"), 1}, {QStringLiteral("Note"), v}}, t("¶a=1¶"), VarValues::Exact), text);
    }
}

TEST(VarSetExact, OtherValuesStayPlain)
{
    const char* plain[] = {"plain value", "C:\\new\\table", "x=y", "\"quoted\"", "", "12,5"};
    for (const char* v : plain)
        EXPECT_EQ(VarSet(QStringLiteral("a"), QString::fromUtf8(v), QString(), VarValues::Exact),
                  t("¶a=") + QString::fromUtf8(v) + t("¶"))
            << v;
    // A plain value that would be taken for the exact form is written in it.
    const QString looksExact = QStringLiteral("\\\"x\"");
    EXPECT_EQ(VarGet(QStringLiteral("a"), VarSet(QStringLiteral("a"), looksExact, QString())), looksExact);
}

// Texts stored before the exact form existed read as they always did.
TEST(VarGet, ValuesWithoutTheExactFormReadAsBefore)
{
    const GetCase cases[] = {
        {"a", "¶a=\\x¶", "\\x"},
        {"a", "¶a= C:\\new\\table ¶", "C:\\new\\table"},
        {"a", "¶a=spring\\nnote¶", "spring\\nnote"},
        {"a", "¶a=\"quoted\"¶", "\"quoted\""},
        {"a", "¶a=\\\"¶", "\\\""},
        {"a", "¶a=\\\"bad \\q\"¶", "\\\"bad \\q\""},
        {"a", "¶a=\\\"open¶", "\\\"open"},
        {"a", "¶a=\\\"ends in an escape\\\"¶", "\\\"ends in an escape\\\""},
    };
    for (const GetCase& c : cases) {
        const QString text = t(c.text);
        EXPECT_EQ(VarGet(QString::fromUtf8(c.key), text), t(c.value)) << c.text;
        EXPECT_EQ(VarOf(VarTable(text), QString::fromUtf8(c.key)), t(c.value)) << c.text;
    }
}

struct RemoveCase {
    const char* key;
    const char* text;
    const char* result;
};

TEST(VarRemove, Cases)
{
    const RemoveCase cases[] = {
        {"b", "¶a=1¶b=2¶c=3¶", "¶a=1¶c=3¶"},
        {"c", "¶a=1¶b=2¶c=3¶", "¶a=1¶b=2¶"},
        {"d", "¶a=1¶b=2¶", "¶a=1¶b=2¶"},
        {"d", "¶a =1¶", "¶a =1¶"},  // absent: the text as passed
        {"a", "a=1¶b=2¶", "b=2¶"},
        {"b", "¶a=1¶b=2", "¶a=1¶"},
        // the longer key's line is left alone
        {"Color", "¶FillColor=blue¶Color=red¶", "¶FillColor=blue¶"},
        {"Color", "¶FillColor=blue¶", "¶FillColor=blue¶"},
        {"b", "¶a=1¶  b=2¶c=3¶", "¶a=1¶c=3¶"},
    };
    for (const RemoveCase& c : cases) {
        const QString text = t(c.text);
        EXPECT_EQ(VarRemove(QString::fromUtf8(c.key), text), t(c.result)) << c.key << " in " << c.text;
    }
}

}  // namespace
