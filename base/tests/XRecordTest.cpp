/*
 * Pins down how a record of text attributes orders, stores, prints, copies and moves its entries.
 * Several tests fill a record through recordOf and compare its whole content through pairsOf, so a
 * surplus attribute fails as surely as a missing one. The one call that ends the process runs in a
 * child process, where the parent can check the exit code and the output. The last test overrides
 * the text accessors in a subclass to show that the typed ones are built on them.
 */
#include "ChildProcess.h"
#include "vek/XRecord.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

using vek::XRecord;

namespace {

// Pairs go through setString in list order, so a repeated key keeps its last value.
XRecord recordOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    XRecord r;
    for (const auto& p : pairs)
        r.setString(QString::fromUtf8(p.first), QString::fromUtf8(p.second));
    return r;
}

// The map iterates by key, so expected lists must be written sorted: {b=2, a=1} comes out as
// "a=1", "b=2".
QStringList pairsOf(const XRecord& r) {
    QStringList out;
    const auto& map = r.getAttributes();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    return out;
}

}  // namespace

TEST(XRecord, KeysComeInOrderNotInInsertionOrder) {
    XRecord r;
    r.setString(QStringLiteral("b"), QStringLiteral("2"));
    r.setString(QStringLiteral("a"), QStringLiteral("1"));
    r.setString(QStringLiteral("c"), QStringLiteral("3"));
    EXPECT_EQ(r.keys(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(r.firstKey(), QStringLiteral("a"));
    EXPECT_EQ(r.toStringAttributes(), QStringLiteral("a: '1', b: '2', c: '3'"));

    // Keys compare by character code: "B" is 0x42 and "a" is 0x61.
    r.setString(QStringLiteral("B"), QStringLiteral("x"));
    EXPECT_EQ(r.firstKey(), QStringLiteral("B"));  // upper case sorts first

    // Writing an existing key replaces its value, so the count stays at four: B, a, b, c.
    r.setString(QStringLiteral("a"), QStringLiteral("replaced"));
    EXPECT_EQ(r.countAttributes(), 4u);
    EXPECT_EQ(r.getString(QStringLiteral("a"), QString()), QStringLiteral("replaced"));
    r.removeAttrib(QStringLiteral("a"));
    // Removing an absent key is a no-op, not an error.
    r.removeAttrib(QStringLiteral("missing"));
    EXPECT_EQ(r.keys(), QStringList({"B", "b", "c"}));
    EXPECT_EQ(XRecord().firstKey(), QString());
}

// The default depends on the key being absent, not on the value being empty. In the same way
// isString is false for a missing key even when it is compared with an empty string.
TEST(XRecord, EmptyValueIsNotTheDefault) {
    XRecord r;
    r.setString(QStringLiteral("k"), QString());
    EXPECT_TRUE(r.hasAttribute(QStringLiteral("k")));
    EXPECT_TRUE(r.hasKey(QStringLiteral("k")));
    EXPECT_EQ(r.getString(QStringLiteral("k"), QStringLiteral("d")), QString());
    EXPECT_EQ(r.getString(QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(r.isString(QStringLiteral("k"), QString()));
    EXPECT_FALSE(r.isString(QStringLiteral("missing"), QString()));

    // A missing key makes getSetString store the default it returns. The later call with "other"
    // therefore finds "dflt" and leaves it in place.
    EXPECT_EQ(r.getSetString(QStringLiteral("new"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(r.getString(QStringLiteral("new"), QString()), QStringLiteral("dflt"));
    EXPECT_EQ(r.getSetString(QStringLiteral("new"), QStringLiteral("other")),
              QStringLiteral("dflt"));
}

TEST(XRecord, EmptyKeyStoresNothing) {
    XRecord r = recordOf({{"a", "1"}});
    // The typed setters must refuse an empty key just as setString does.
    r.setString(QString(), QStringLiteral("x"));
    r.setInt(QString(), 5);
    r.setBool(QString(), true);
    EXPECT_EQ(pairsOf(r), QStringList({"a=1"}));
}

TEST(XRecord, NameAndFlags) {
    XRecord r;
    // The name is a plain attribute under the key "name". An empty value keeps the attribute
    // present but counts as having no name, so isName is false even for an empty argument.
    r.setString(QStringLiteral("name"), QString());
    EXPECT_TRUE(r.hasAttribute(QStringLiteral("name")));
    EXPECT_FALSE(r.hasName());
    EXPECT_EQ(r.getName(), QString());
    EXPECT_FALSE(r.isName(QString()));

    r.setName(QStringLiteral("node"));
    EXPECT_TRUE(r.hasName());
    EXPECT_TRUE(r.isName(QStringLiteral("node")));
    EXPECT_FALSE(r.isName(QStringLiteral("Node")));

    EXPECT_FALSE(r.hasEnabledFlag());
    // The argument is the answer given while no flag is stored; once "false" is stored, it wins
    // over the default true.
    EXPECT_TRUE(r.isEnabled(true));
    r.setEnabled(false);
    EXPECT_TRUE(r.hasEnabledFlag());
    EXPECT_FALSE(r.isEnabled(true));
    EXPECT_EQ(r.getString(QStringLiteral("enabled"), QString()), QStringLiteral("false"));

    EXPECT_FALSE(r.hasVisibleFlag());
    EXPECT_FALSE(r.isVisible(false));
    r.setVisible(true);
    EXPECT_TRUE(r.isVisible(false));

    r.reset();  // changes nothing
    EXPECT_EQ(r.keys(), QStringList({"enabled", "name", "visible"}));
}

TEST(XRecord, CopyAttributesReplacesTheTarget) {
    const XRecord source = recordOf({{"name", ""}, {"a", "1"}});
    XRecord target = recordOf({{"z", "9"}, {"a", "0"}, {"name", "old"}});
    // Nothing of the target survives: z is dropped, a changes from 0 to 1, and the old name goes.
    // The empty name of the source is not carried over either.
    source.copyAttributesTo(&target);
    EXPECT_EQ(pairsOf(target), QStringList({"a=1"}));

    XRecord cleared = recordOf({{"q", "1"}});
    XRecord().copyAttributesTo(&cleared);
    EXPECT_TRUE(cleared.isEmpty());
}

VEK_TEST_CHILD(recordCopyToNull) {
    // If this call returned, the child would exit with 0 and the parent's check for 1 would fail.
    XRecord().copyAttributesTo(nullptr);
    return 0;
}

TEST(XRecord, CopyToNullEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("recordCopyToNull");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    // Exit code 1 could have other causes, so the message has to be there as well.
    EXPECT_TRUE(r.all().contains(QStringLiteral("table == NULL"))) << r.all().toStdString();
}

// Each row gives one record in four renderings. In the env and cmd forms the value "x y" stays
// bare, so a blank inside a value looks the same as the one between entries.
TEST(XRecord, ListForms) {
    const struct {
        const char* name;
        XRecord record;
        const char* attributes;
        const char* env;
        const char* cmd;
        const char* text;
    } cases[] = {
        {"empty", XRecord(), "", "", "", ", attributes:0, {}"},
        {"two", recordOf({{"b", "x y"}, {"a", "1"}}), "a: '1', b: 'x y'", "a=1 b=x y",
         "--a 1 --b x y", ", attributes:2, {a: '1', b: 'x y'}"},
        // values are written as they are, no quoting
        {"quotes and equals", recordOf({{"k", "\"a b\"=c"}}), "k: '\"a b\"=c'", "k=\"a b\"=c",
         "--k \"a b\"=c", ", attributes:1, {k: '\"a b\"=c'}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.toStringAttributes(), QString::fromUtf8(c.attributes));
        EXPECT_EQ(c.record.toStringEnv(), QString::fromUtf8(c.env));
        EXPECT_EQ(c.record.toStringCmd(), QString::fromUtf8(c.cmd));
        EXPECT_EQ(c.record.toString(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(XRecord().realTypeAsString(), QStringLiteral("XRecord"));
    EXPECT_EQ(vek::AbstractXRecord::kvAsString(QStringLiteral("k"), QStringLiteral("v")),
              QStringLiteral("k: 'v'"));
}

TEST(XRecord, ValueSemantics) {
    XRecord a = recordOf({{"a", "1"}, {"b", "2"}});
    XRecord copy(a);
    copy.setString(QStringLiteral("a"), QStringLiteral("changed"));
    EXPECT_EQ(a.getString(QStringLiteral("a"), QString()), QStringLiteral("1"));

    // The test asks for more than the standard promises for library types: a moved-from record
    // must be empty, not just valid.
    XRecord moved(std::move(a));
    EXPECT_EQ(moved.countAttributes(), 2u);
    EXPECT_TRUE(a.isEmpty());  // NOLINT(bugprone-use-after-move)

    XRecord target = recordOf({{"x", "1"}});
    target = std::move(moved);
    EXPECT_EQ(pairsOf(target), QStringList({"a=1", "b=2"}));
    EXPECT_TRUE(moved.isEmpty());  // NOLINT(bugprone-use-after-move)

    target = copy;
    EXPECT_EQ(pairsOf(target), QStringList({"a=changed", "b=2"}));
    target.clear();
    EXPECT_FALSE(target.hasAttributes());
}

TEST(XRecord, EnvironmentIsAdded) {
    qputenv("VEK_RECORD_TEST_VAR", "value with blanks");
    XRecord r = recordOf({{"kept", "1"}, {"VEK_RECORD_TEST_VAR", "old"}});
    r.fromEnvironment();
    // Keys are checked singly because the rest of the process environment, which differs by
    // machine, may land in the record too.
    EXPECT_EQ(r.getString(QStringLiteral("VEK_RECORD_TEST_VAR"), QString()),
              QStringLiteral("value with blanks"));
    EXPECT_EQ(r.getString(QStringLiteral("kept"), QString()), QStringLiteral("1"));
    // The variable belongs to the whole process and would otherwise stay visible to later tests.
    qunsetenv("VEK_RECORD_TEST_VAR");
}

namespace {
// A record whose attributes all read "42": every typed getter must see it.
struct FixedRecord : XRecord {
    bool hasAttribute(const QString&) const override { return true; }
    bool hasKey(const QString&) const override { return true; }
    QString getString(const QString&, const QString&) const override {
        return QStringLiteral("42");
    }
    // The prefix marks writes that came through this override. The qualified call is needed, as a
    // plain setString would recurse without end.
    void setString(const QString& key, const QString& value) override {
        XRecord::setString(QStringLiteral("seen_") + key, value);
    }
};
}  // namespace

TEST(XRecord, TypedAccessGoesThroughTheVirtualTextAccess) {
    FixedRecord r;
    // The defaults 0, 0.0 and false differ from the expected results, so these can come only from
    // the overridden getString.
    EXPECT_EQ(r.getInt(QStringLiteral("any"), 0), 42);
    EXPECT_EQ(r.getDouble(QStringLiteral("any"), 0.0), 42.0);
    EXPECT_TRUE(r.getBool(QStringLiteral("any"), false));
    EXPECT_EQ(r.getName(), QStringLiteral("42"));
    r.setInt(QStringLiteral("n"), 7);
    r.setEnabled(true);
    // Read from the map directly, since getString answers "42" here whatever was stored.
    EXPECT_EQ(r.getAttributes().value(QStringLiteral("seen_n")), QStringLiteral("7"));
    EXPECT_EQ(r.getAttributes().value(QStringLiteral("seen_enabled")), QStringLiteral("true"));
}
