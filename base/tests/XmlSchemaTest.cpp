// Type schemas: the lookup from any node, the per-type view, counts, relations, the checks
// and the defaults written into nodes.
#include "vek/XGenericTypes.h"
#include "vek/XNode.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using vek::XGenericTypeCreator;
using vek::XGenericTypes;
using vek::XNode;

namespace {

// One document holds both halves of a test: the schema is child 0 and the data node "p1" is child
// 1, and the tests below rely on these positions. "nick" has no type and no default, <Note/> is
// neither <Attr> nor <Child>, and Person and Address each allow the other, so every one of these
// cases can be checked from the same text.
const char* const kDocument =
    "<Doc>"
    "<XGenericTypes>"
    "<Person icon=\"icons/p.png\" iconBig=\"icons/P.png\">"
    "<Attr name=\"alter\" type=\"int\" default=\"22\" get_min=\"0\" get_max=\"150\" combo=\"1,2\""
    " label=\"Age\" toolTip=\"years\" readOnly=\"true\"/>"
    "<Attr name=\"nick\" enabled=\"false\"/>"
    "<Child type=\"Address\" countMax=\"*\"/>"
    "<Note/>"
    "</Person>"
    "<Address>"
    "<Attr name=\"street\" type=\"userDefined\"/>"
    "<Child type=\"Person\" countMin=\"1\" countMax=\"n\"/>"
    "</Address>"
    "</XGenericTypes>"
    "<Person name=\"p1\"><Address/></Person>"
    "</Doc>";

// The creator decides which class each element becomes; with it <XGenericTypes>, <Attr> and
// <Child> turn into schema objects instead of plain nodes. It is a local that ends on return, so
// it serves the parse alone, while the caller owns the tree.
std::unique_ptr<XNode> parseSchema(const char* xml) {
    const XGenericTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(QString::fromUtf8(xml), &creator));
}

}  // namespace

TEST(XmlSchema, FoundFromAnyNodeOfTheDocument) {
    const std::unique_ptr<XNode> doc = parseSchema(kDocument);
    ASSERT_TRUE(doc);
    XGenericTypes* schema = doc->getXGenericTypes();
    ASSERT_NE(schema, nullptr);
    // Compares addresses: the lookup hands out the node inside the tree, not a copy. The document
    // owns it, so the pointer must not be used after doc is gone.
    EXPECT_EQ(schema, doc->nodeAt(0));
    // Starts two levels down in the data part, at the <Address/> in "p1", and the next check
    // starts inside the schema itself. Both have to climb to the root before they can find the
    // schema.
    EXPECT_EQ(doc->nodeAt(1)->nodeAt(0)->getXGenericTypes(), schema);
    EXPECT_EQ(schema->nodeAt(0)->nodeAt(0)->getXGenericTypes(), schema);
    // Types come back in document order: Person is written first although Address sorts before it.
    EXPECT_EQ(schema->getAllTypes(),
              (QStringList{QStringLiteral("Person"), QStringLiteral("Address")}));
    EXPECT_EQ(schema->toString(), QStringLiteral("XGenericTypes [2]{Person,Address}"));
    EXPECT_TRUE(schema->hasChildType(QStringLiteral("Address")));
    EXPECT_FALSE(schema->hasChildType(QStringLiteral("Phone")));
    // The root type is simply the first type written in the schema. A schema with no types has
    // none, which the end of this test checks as nullptr.
    EXPECT_EQ(schema->getTheRootNode(), schema->nodeAt(0));

    // A schema document of its own: the root is the schema.
    const std::unique_ptr<XNode> own = parseSchema("<XGenericTypes><T/></XGenericTypes>");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->nodeAt(0)->getXGenericTypes(), own.get());

    const std::unique_ptr<XNode> empty = parseSchema("<XGenericTypes/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getXGenericTypes()->getTheRootNode(), nullptr);
}

TEST(XmlSchema, PlainNodesAreNoSchema) {
    vektest::CaptureLogger log;
    // Same text as in the other tests, but parsed without a creator. The tag name alone does not
    // make a schema, so the lookup must give nullptr and log a hint.
    const std::unique_ptr<XNode> plain(XNode::parseString(QString::fromUtf8(kDocument)));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getXGenericTypes(), nullptr);
    EXPECT_TRUE(
        log->waitFor("XNode::getXGenericTypes, *we found /<XGenericTypes> but its not the right"));
    EXPECT_TRUE(log->waitFor("Did you forget to add a proper 'XmlNodeCreator' instance ?"));
    vek::Scheme view;
    // The node is the <Person> element with its <Attr> and <Child> elements, yet both lists stay
    // empty because those are plain nodes here. A true result therefore does not promise that the
    // view has any entries.
    EXPECT_TRUE(view.fromNode(plain->nodeAt(0)->nodeAt(0)));
    EXPECT_TRUE(view.children.empty());
    EXPECT_TRUE(view.attributes.empty());

    // Drops the messages of the first document, so that the next wait can only be met by the
    // lookup on plainRoot, where the root itself carries the tag.
    log->clear();
    const std::unique_ptr<XNode> plainRoot(XNode::parseString(QStringLiteral("<XGenericTypes/>")));
    EXPECT_EQ(plainRoot->getXGenericTypes(), nullptr);
    EXPECT_TRUE(
        log->waitFor("XNode::getXGenericTypes, we found <XGenericTypes> but its not the right"));

    // Here the creator is used but the tag is absent, which is a separate case with its own
    // message.
    const std::unique_ptr<XNode> none = parseSchema("<Doc><Other/></Doc>");
    EXPECT_EQ(none->getXGenericTypes(), nullptr);
    EXPECT_TRUE(log->waitFor(
        "XNode::getXGenericTypes, we do not have <XGenericTypes> tag under root node !"));
}

TEST(XmlSchema, ChildCountsAndRelations) {
    const std::unique_ptr<XNode> doc = parseSchema(
        "<XGenericTypes><T>"
        "<Child type=\"A\" countMax=\"*\"/><Child type=\"B\" countMax=\"n\"/>"
        "<Child type=\"C\" countMin=\"2\" countMax=\"3\"/><Child type=\"D\" countMin=\"x\" countMax=\"-1\"/>"
        "</T></XGenericTypes>");
    ASSERT_TRUE(doc);
    // The text is both the expected toString() result and the label printed when a count is wrong.
    struct Case {
        unsigned int min;
        unsigned int max;
        const char* text;
    };
    // "*" and "n" both mean no upper limit and become 4294967295, the largest 32-bit unsigned
    // value. A missing countMin counts as 0. For D neither "x" nor "-1" is usable as an unsigned
    // number, so both counts end as 0; "-1" must not wrap round to the unlimited value.
    const Case cases[] = {
        {0, 4294967295u, "theType 'A', countMin:0, countMax:4294967295"},
        {0, 4294967295u, "theType 'B', countMin:0, countMax:4294967295"},
        {2, 3, "theType 'C', countMin:2, countMax:3"},
        {0, 0, "theType 'D', countMin:0, countMax:0"},
    };
    const XNode* type = doc->nodeAt(0);
    // Stops the test before the loop if a child is missing, since the loop reads cases[i] and
    // nodeAt(i) by the same index.
    ASSERT_EQ(type->countChildren(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        // The cast succeeds only for nodes that the creator built as vek::Child; a plain node with
        // the same tag would give nullptr.
        const auto* child = dynamic_cast<const vek::Child*>(type->nodeAt(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->countMin(), cases[i].min) << cases[i].text;
        EXPECT_EQ(child->countMax(), cases[i].max) << cases[i].text;
        EXPECT_EQ(child->toString(), QString::fromLatin1(cases[i].text));
    }

    const std::unique_ptr<XNode> people = parseSchema(kDocument);
    XGenericTypes* schema = people->getXGenericTypes();
    // The parent type comes first, the child type second. Person lists Address, so the first pair
    // holds. Address lists only Person, so it may not contain itself, and an undeclared parent
    // such as Phone allows nothing.
    EXPECT_TRUE(schema->checkTypeRelation(QStringLiteral("Person"), QStringLiteral("Address")));
    EXPECT_FALSE(schema->checkTypeRelation(QStringLiteral("Address"), QStringLiteral("Address")));
    EXPECT_FALSE(schema->checkTypeRelation(QStringLiteral("Phone"), QStringLiteral("Address")));
}

TEST(XmlSchema, DescriptionAndTypeChecks) {
    vektest::CaptureLogger log;
    const std::unique_ptr<XNode> doc = parseSchema(kDocument);
    XGenericTypes* schema = doc->getXGenericTypes();
    // The description holds together when each <Child> names a type that the schema declares.
    // Person names Address and Address names Person, so the cycle is accepted. An empty schema
    // names nothing and passes too.
    EXPECT_TRUE(schema->checkDescription());
    // The temporary document lives until the end of this full expression, so the schema pointer
    // taken from it stays valid during the call.
    EXPECT_TRUE(parseSchema("<XGenericTypes/>")->getXGenericTypes()->checkDescription());

    // Person to Address resolves, but Address allows Phone, which has no entry of its own. That
    // single open name must fail the whole check.
    const std::unique_ptr<XNode> phone = parseSchema(
        "<XGenericTypes><Person><Child type=\"Address\"/></Person><Address><Child type=\"Phone\"/></Address>"
        "</XGenericTypes>");
    EXPECT_FALSE(phone->getXGenericTypes()->checkDescription());
    EXPECT_TRUE(
        log->waitFor("XGenericTypes::checkDescription, Child type <Phone> not found within "
                     "<XGenericTypes>...</XGenericTypes>"));

    // "nick" names no type: it is checked as "string".
    EXPECT_FALSE(schema->checkTypes(
        std::set<QString>{QStringLiteral("int"), QStringLiteral("userDefined")}));
    EXPECT_TRUE(log->waitFor("XGenericTypes::checkTypes, unknown type 'string'"));
    EXPECT_TRUE(schema->checkTypes(std::set<QString>{
        QStringLiteral("int"), QStringLiteral("string"), QStringLiteral("userDefined")}));
    // Records what the callback is asked. Returning true each time keeps the check going to its
    // end, so the list shows that each of the three attribute types is asked about once, with
    // "string" standing in for the untyped "nick".
    QStringList asked;
    EXPECT_TRUE(schema->checkTypes([&asked](const QString& type) {
        asked << type;
        return true;
    }));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("int"), QStringLiteral("string"),
                                  QStringLiteral("userDefined")}));
    EXPECT_FALSE(schema->checkTypes(
        [](const QString& type) { return type != QLatin1String("userDefined"); }));
    // The callback accepts "int" and "string" and refuses the third type, so the message must name
    // the type that was refused and not just report a failure.
    EXPECT_TRUE(log->waitFor("XGenericTypes::checkTypes, unknown type 'userDefined'"));
}

// Runs in a process of its own because the call is expected to end the process. Reaching the
// return would give exit code 0, which the parent test below tells apart from the expected 1.
VEK_TEST_CHILD(xmlSchemaEmptyCheck) {
    const std::unique_ptr<XNode> doc =
        parseSchema("<XGenericTypes><T><Attr name=\"a\"/></T></XGenericTypes>");
    doc->getXGenericTypes()->checkTypes(std::function<bool(const QString&)>());
    return 0;
}

TEST(XmlSchema, EmptyTypeCheckIsABrokenInvariant) {
    const vektest::ChildResult result = vektest::runChild("xmlSchemaEmptyCheck");
    // The process must stop in an orderly way: not a crash, but exit code 1 with the failed
    // condition in its output.
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.all().contains(QLatin1String("callBack == NULL")))
        << result.all().toStdString();
}

TEST(XmlSchema, AttributeDescriptions) {
    const std::unique_ptr<XNode> doc = parseSchema(kDocument);
    // The view refers to nodes of the document, so doc has to outlive it and the attribute
    // pointers taken from it below.
    vek::Scheme person = doc->getXGenericTypes()->getScheme(QStringLiteral("Person"));
    ASSERT_TRUE(person.isValid());
    EXPECT_EQ(person.owner()->getType(), QStringLiteral("Person"));
    // The sizes are asserted, not just expected, because the indexes 0 and 1 used below would be
    // out of range on a shorter list.
    ASSERT_EQ(person.attributes.size(), 2u);
    ASSERT_EQ(person.children.size(), 1u);  // <Note/> is neither
    EXPECT_EQ(person.pathIconSmall(), QStringLiteral("icons/p.png"));
    EXPECT_EQ(person.pathIconBig(), QStringLiteral("icons/P.png"));

    const vek::Attr* alter = person.attributes[0];
    EXPECT_EQ(alter->getName(), QStringLiteral("alter"));
    // getType() is the tag of the element, "Attr", and not its type="int" attribute.
    // getParentType() likewise gives the tag of the enclosing element.
    EXPECT_EQ(alter->getType(), QStringLiteral("Attr"));
    EXPECT_EQ(alter->getParentType(), QStringLiteral("Person"));
    EXPECT_EQ(alter->getDefault(), QStringLiteral("22"));
    EXPECT_EQ(alter->getMin(), QStringLiteral("0"));
    EXPECT_EQ(alter->getMax(), QStringLiteral("150"));
    EXPECT_EQ(alter->getCombo(), QStringLiteral("1,2"));
    EXPECT_EQ(alter->toolTip(), QStringLiteral("years"));
    EXPECT_TRUE(alter->isReadOnly());
    // "alter" has no enabled attribute, so a missing one counts as enabled. For readOnly it is the
    // other way round: "nick" lacks it and is not read-only.
    EXPECT_TRUE(alter->isEnabled());
    EXPECT_FALSE(alter->isUserDefined());

    const vek::Attr* nick = person.attributes[1];
    EXPECT_FALSE(nick->hasDefault());
    EXPECT_FALSE(nick->hasMin());
    EXPECT_FALSE(nick->hasMax());
    EXPECT_FALSE(nick->hasCombo());
    // With nothing written the getter returns an empty string, so hasDefault() is the way to ask
    // whether a default was given.
    EXPECT_EQ(nick->getDefault(), QString());
    EXPECT_EQ(nick->toolTip(), QString());
    EXPECT_FALSE(nick->isReadOnly());
    EXPECT_FALSE(nick->isEnabled());

    // A description outside any tree has no parent element to take a type from, so the parent type
    // is empty.
    vek::Attr loose;
    EXPECT_EQ(loose.getParentType(), QString());
    loose.setDefault(QStringLiteral("d"));
    loose.setMin(QStringLiteral("1"));
    loose.setMax(QStringLiteral("9"));
    loose.setCombo(QStringLiteral("a,b"));
    loose.setLabel(QStringLiteral("L"));
    loose.setToolTip(QStringLiteral("tip"));
    loose.setReadOnly(true);
    // Shows the attribute names behind the setters: setMin() writes "get_min" and setMax() writes
    // "get_max". The list is sorted by key, whatever the order of the calls.
    EXPECT_EQ(loose.toStringAttributes(),
              QStringLiteral("combo: 'a,b', default: 'd', get_max: '9', get_min: '1', label: 'L', "
                             "readOnly: 'true', toolTip: 'tip'"));

    const vek::Scheme address = doc->getXGenericTypes()->getScheme(QStringLiteral("Address"));
    EXPECT_TRUE(address.attributes[0]->isUserDefined());
}

TEST(XmlSchema, DefaultsWrittenIntoANode) {
    vektest::CaptureLogger log;
    const std::unique_ptr<XNode> doc = parseSchema(kDocument);
    const vek::Scheme person = doc->getXGenericTypes()->getScheme(QStringLiteral("Person"));
    XNode* p1 = doc->nodeAt(1);
    // Both values differ from what the schema gives, so the test can see them being overwritten
    // and not just filled in where absent.
    p1->setString(QStringLiteral("alter"), QStringLiteral("30"));
    p1->setString(QStringLiteral("nick"), QStringLiteral("Bob"));
    person.defaultiesToNode(p1);
    // "30" is replaced by the default "22". An attribute described without a default is not
    // skipped: "nick" loses "Bob" and is left present but empty.
    EXPECT_EQ(p1->getString(QStringLiteral("alter"), QString()), QStringLiteral("22"));
    EXPECT_TRUE(p1->hasAttribute(QStringLiteral("nick")));
    // The fallback "-" would come back if the attribute were missing, so an empty result proves
    // that it exists with an empty value.
    EXPECT_EQ(p1->getString(QStringLiteral("nick"), QStringLiteral("-")), QString());
    // Person describes no "name" attribute, so the node keeps its own.
    EXPECT_EQ(p1->getName(), QStringLiteral("p1"));

    // A null target is logged and otherwise ignored.
    person.defaultiesToNode(nullptr);
    EXPECT_TRUE(log->waitFor("<<Scheme:Person, n == nullptr>>"));
    // An undeclared type still yields a view, one without an owner. Callers have to ask isValid();
    // the calls below only log and return empty results.
    const vek::Scheme unknown = doc->getXGenericTypes()->getScheme(QStringLiteral("Phone"));
    EXPECT_EQ(unknown.owner(), nullptr);
    EXPECT_FALSE(unknown.isValid());
    EXPECT_TRUE(log->waitFor("Scheme::isValid, nOwner == nullptre"));
    unknown.defaultiesToNode(p1);
    EXPECT_TRUE(log->waitFor("<<Scheme:nullptr>>"));
    EXPECT_EQ(unknown.pathIconSmall(), QString());
    EXPECT_TRUE(log->waitFor("Scheme::pathIconSmall, <<Scheme:nullptr>>"));
    EXPECT_EQ(unknown.pathIconBig(), QString());

    const std::unique_ptr<XNode> bare = parseSchema("<XGenericTypes><Empty/></XGenericTypes>");
    // This type is declared, but it describes neither children nor attributes, and that alone
    // makes its view invalid.
    EXPECT_FALSE(bare->getXGenericTypes()->getScheme(QStringLiteral("Empty")).isValid());
    EXPECT_TRUE(log->waitFor("Scheme::isValid,  no <Child> and no <Attr> ?"));

    vek::Scheme nothing;
    EXPECT_FALSE(nothing.fromNode(nullptr));
    EXPECT_TRUE(log->waitFor("Scheme::from_node, n == nullptr"));

    // The view is written to the log, its owner as well as its child and attribute entries, with
    // the attributes of each entry in key order.
    person.show(0);
    EXPECT_TRUE(log->waitFor("<<Scheme:Person>>"));
    EXPECT_TRUE(log->waitFor("child:Child, countMax='*', type='Address'"));
    EXPECT_TRUE(log->waitFor("attr:Attr, enabled='false', name='nick'"));
}
