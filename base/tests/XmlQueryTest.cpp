// Queries over node trees, text paths, inherited attributes, unique names, identifiers and
// paths relative to the file a tree came from.
#include "TableRows.h"
#include "vek/XNode.h"

#include "CaptureAppender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::XNode;

namespace {

// The tests address these children by index: 0 is Config, 1 and 2 the windows, 3 the outer Logger,
// 4 app. A new element has to go at the end or the indices below must change. Two Windows and two
// Loggers are there so that a wrong match is noticed.
const char* const kTree =
    "<R>"
    "<Config/>"
    "<Window name=\"other\"/>"
    "<Window name=\"main\"><Panel/><Logger level=\"2\"/></Window>"
    "<Logger level=\"1\"/>"
    "<app><GUI/></app>"
    "</R>";

// The caller owns the tree. A slip in the XML gives null, which is why each test asserts the root
// before using it.
std::unique_ptr<XNode> parse(const char* xml) {
    return std::unique_ptr<XNode>(XNode::parseString(QString::fromUtf8(xml)));
}

}  // namespace

TEST(XmlQuery, StepsByTypeNameParentAndRoot) {
    vektest::CaptureLogger log;
    const std::unique_ptr<XNode> root = parse(kTree);
    ASSERT_TRUE(root);
    XNode* main = root->nodeAt(2);
    XNode* panel = main->nodeAt(0);
    XNode* mainLogger = main->nodeAt(1);
    XNode* gui = root->nodeAt(4)->nodeAt(0);
    struct Case {
        XNode* from;
        const char* query;
        const XNode* expected;
    };
    // Empty steps are skipped, so "app//GUI/" finds GUI, and "Window//main" looks for an element
    // of type main below the first Window and finds none. From panel, "../../Logger" climbs to the
    // main window, then to R, and takes the Logger directly below R, not the one beside panel.
    const Case cases[] = {
        {root.get(), "Config", root->nodeAt(0)},
        {root.get(), "Window", root->nodeAt(1)},  // the first of the type
        {root.get(), "Window@main", main},
        {root.get(), "Window@@main", main},  // a doubled "@" counts as one
        {root.get(), "Window@main/Logger", mainLogger},
        {root.get(), "Window//main", nullptr},
        {root.get(), "Window@", nullptr},
        {root.get(), "@main", nullptr},
        {root.get(), "Window@main@x", nullptr},
        {root.get(), "Nothing", nullptr},
        {panel, "../Logger", mainLogger},
        {panel, "../../Logger", root->nodeAt(3)},
        {root.get(), "..", nullptr},  // nothing above the root
        {panel, "../../../..", nullptr},
        {panel, "/R/app/GUI", gui},
        {panel, "/X/app/GUI", gui},  // the root's step is not compared
        {gui, "/", root.get()},
        {gui, "", gui},
        {gui, "/R", root.get()},
        {panel, "/Panel", panel},  // a lone step that names the node asked
        {root.get(), "app//GUI/", gui},
        {mainLogger, "Panel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(c.from->query(QString::fromUtf8(c.query)), c.expected) << c.query;
        // The const and the non-const query are separate overloads and have to agree on every row.
        const XNode* constFrom = c.from;
        EXPECT_EQ(constFrom->query(QString::fromUtf8(c.query)), c.expected) << c.query;
    }
    // A step with "@" but no name is not only a miss, it is also logged as malformed.
    EXPECT_TRUE(log->waitFor("query_by_oneToken - wrong token 'Window@'"));

    // The name is compared only if the text contains one, so the bare type matches as well.
    EXPECT_TRUE(main->isTypeName(QStringLiteral("Window@main")));
    EXPECT_TRUE(main->isTypeName(QStringLiteral("Window")));
    EXPECT_FALSE(main->isTypeName(QStringLiteral("Window@other")));
    EXPECT_FALSE(main->isTypeName(QStringLiteral("Window@main@x")));
    EXPECT_TRUE(log->waitFor("XNode::isTypeName, toks.size() != 2"));
}

TEST(XmlQuery, TextPathLeadsBackToTheNode) {
    const std::unique_ptr<XNode> root =
        parse("<R><a name=\"x\"><b/><c name=\"n\"><d/></c></a><a name=\"y\"><b/></a><e/></R>");
    ASSERT_TRUE(root);
    // A step gets "@name" only where the element has a name, so d and R appear without it.
    EXPECT_EQ(root->nodeAt(0)->nodeAt(1)->nodeAt(0)->getQuery(), QStringLiteral("/R/a@x/c@n/d"));
    EXPECT_EQ(root->getQuery(), QStringLiteral("/R"));
    int checked = 0;
    root->iterateTree([&](XNode* n, unsigned int) {
        // The two b elements have the same type and no name. Their paths still differ through the
        // parents, a@x/b and a@y/b.
        EXPECT_EQ(root->query(n->getQuery()), n) << n->getQuery().toStdString();
        // A path that begins with "/" has to work from any node in the tree, here from the very
        // node it describes.
        EXPECT_EQ(n->query(n->getQuery()), n);
        ++checked;
        return true;
    });
    // Seven is the number of elements below R: a, b, c, d, a, b and e. The count also shows that
    // the checks in the visitor ran at all.
    EXPECT_EQ(checked, 7);
}

TEST(XmlQuery, AttributeFromTheNearestAncestor) {
    const std::unique_ptr<XNode> root =
        parse("<R lang=\"de\" x=\"r\"><a x=\"a\"><b><c/></b></a></R>");
    ASSERT_TRUE(root);
    const XNode* c = root->query(QStringLiteral("a/b/c"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getStringBottomUp(QStringLiteral("lang"), QStringLiteral("-")),
              QStringLiteral("de"));
    // Both R and a have x. The walk goes upwards from c and stops at the first hit, so a hides the
    // value of R.
    EXPECT_EQ(c->getStringBottomUp(QStringLiteral("x"), QStringLiteral("-")), QStringLiteral("a"));
    EXPECT_EQ(c->getStringBottomUp(QStringLiteral("none"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST(XmlQuery, UniqueChildNames) {
    struct Case {
        const char* xml;
        const char* base;
        const char* expected;
    };
    // A base name that is free is returned unchanged. If it is taken, a number is counted up: item
    // and item0 exist, so item1 is next. A number at the end of the base is continued and not
    // extended, so a9 leads to a10 and not a90.
    const Case cases[] = {
        {"<R><n name=\"item\"/><n name=\"item0\"/></R>", "item", "item1"},
        {"<R><n name=\"a9\"/></R>", "a9", "a10"},
        {"<R><n name=\"x\"/></R>", "free", "free"},
        {"<R/>", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const std::unique_ptr<XNode> root = parse(c.xml);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->createUniqueName(QString::fromLatin1(c.base)),
                  QString::fromLatin1(c.expected))
            << c.xml;
    }
}

TEST(XmlQuery, IdentifiersAreUniqueAmongSiblings) {
    vektest::CaptureLogger log;
    const std::unique_ptr<XNode> root = parse("<R><a/><b/><c/></R>");
    ASSERT_TRUE(root);
    XNode* a = root->nodeAt(0);
    XNode* b = root->nodeAt(1);
    // A node without an identifier reports -1, and hasID tells the same.
    EXPECT_EQ(a->ID(), -1);
    EXPECT_FALSE(a->hasID());
    EXPECT_TRUE(a->setID(7));
    EXPECT_FALSE(b->setID(7));
    EXPECT_TRUE(log->waitFor("XNode::setID, id:7 already present !"));
    // A refused identifier leaves the node as it was.
    EXPECT_FALSE(b->hasID());
    EXPECT_TRUE(a->setID(7));  // its own id again
    EXPECT_TRUE(b->setID(8));
    // The root has no siblings to clash with, so it may share the 7 with its own child, whose
    // identifier stays in place.
    EXPECT_TRUE(root->setID(7));  // a root always accepts
    EXPECT_EQ(a->ID(), 7);
    EXPECT_TRUE(a->isID(7));
    EXPECT_FALSE(b->isID(7));
    EXPECT_EQ(root->nodeFromID(8), b);
    EXPECT_EQ(root->nodeFromID(9), nullptr);
    // Children without an identifier are left out, here c; the others keep their order.
    EXPECT_EQ(root->nodesFromIDs(), (XNode::Children{a, b}));
    // This overload appends to the list it is given and returns only the number added: two new
    // nodes after the root make three.
    XNode::Children collected{root.get()};
    EXPECT_EQ(root->nodesFromIDs(collected), 2u);
    EXPECT_EQ(collected.size(), 3u);

    // Grandchildren are not searched.
    XNode* deep = b->createNode(QStringLiteral("d"), QString());
    // The search covers direct children only, so 42 is found from b but not from the root.
    deep->setID(42);
    EXPECT_EQ(root->nodeFromID(42), nullptr);
    EXPECT_EQ(b->nodeFromID(42), deep);
}

TEST(XmlQuery, PathsRelativeToTheTreesFile) {
    XNode root;
    XNode* child = root.createNode(QStringLiteral("c"), QString());
    child->setFile(QStringLiteral("/data/cfg/app.xml"));  // lands on the root
    EXPECT_EQ(root.getFile(), QStringLiteral("/data/cfg/app.xml"));
    EXPECT_TRUE(child->getFile().isEmpty());
    // The child has no file of its own; its folder is taken from the file set on the root.
    EXPECT_EQ(child->getDir().path(), QStringLiteral("/data/cfg"));
    EXPECT_EQ(child->absolutePath(QStringLiteral("icons/x.png")),
              QStringLiteral("/data/cfg/icons/x.png"));
    EXPECT_EQ(child->absolutePath(QStringLiteral("../x.png")), QStringLiteral("/data/x.png"));
    EXPECT_EQ(child->absolutePath(QStringLiteral("/abs/y.png")), QStringLiteral("/abs/y.png"));
    // The reverse of absolutePath for files below the tree's folder. Paths elsewhere come back
    // unchanged.
    EXPECT_EQ(child->buildResourcePath(QStringLiteral("/data/cfg/icons/x.png")),
              QStringLiteral("icons/x.png"));
    EXPECT_EQ(child->buildResourcePath(QStringLiteral("/data/other/y.png")),
              QStringLiteral("/data/other/y.png"));
    // Two dots inside a file name are not a step upwards, so this path still counts as lying
    // inside the folder.
    EXPECT_EQ(child->buildResourcePath(QStringLiteral("/data/cfg/a..b.png")),
              QStringLiteral("a..b.png"));

    // The last argument decides about files outside the folder: with false no attribute is written
    // at all, with true the path is stored with "../" steps.
    child->setPathResource(QStringLiteral("in"), QStringLiteral("/data/cfg/i/a.png"), false);
    child->setPathResource(QStringLiteral("out"), QStringLiteral("/data/o/b.png"), false);
    child->setPathResource(QStringLiteral("forced"), QStringLiteral("/data/o/b.png"), true);
    EXPECT_EQ(child->getString(QStringLiteral("in"), QString()), QStringLiteral("i/a.png"));
    EXPECT_FALSE(child->hasAttribute(QStringLiteral("out")));
    EXPECT_EQ(child->getString(QStringLiteral("forced"), QString()), QStringLiteral("../o/b.png"));

    struct Case {
        const char* file;
        bool resource;
    };
    const Case cases[] = {
        {":/cfg/app.xml", true}, {":MEMORY", false}, {"/data/app.xml", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // The file is set on the root and the question put to the child, so the answer has to come
        // from the top of the tree. A colon alone isn't enough, as ":MEMORY" shows.
        root.setFile(QString::fromLatin1(c.file));
        EXPECT_EQ(child->isResourceFile(), c.resource) << c.file;
    }
    root.setFile(QStringLiteral(":/cfg/app.xml"));
    EXPECT_EQ(child->absolutePath(QStringLiteral("icons/x.png")),
              QStringLiteral(":/cfg/icons/x.png"));
}

TEST(XmlQuery, PathResourceChecksThatTheFileExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("icons")));
    QFile icon(dir.filePath(QStringLiteral("icons/x.png")));
    // Opening for writing creates an empty file, which is enough because only its existence
    // matters.
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.close();

    XNode root;
    // app.xml itself is never created here. Its path only supplies the folder that the relative
    // values start from.
    root.setFile(dir.filePath(QStringLiteral("app.xml")));
    root.setString(QStringLiteral("present"), QStringLiteral("icons/x.png"));
    root.setString(QStringLiteral("missing"), QStringLiteral("icons/none.png"));
    root.setString(QStringLiteral("empty"), QString());
    const QString dflt = QStringLiteral(":/default.png");
    EXPECT_EQ(root.pathResource(QStringLiteral("present"), dflt),
              dir.filePath(QStringLiteral("icons/x.png")));
    EXPECT_EQ(root.pathResource(QStringLiteral("missing"), dflt), dflt);
    // Without a default, the path of the missing file is returned and not an empty string, so a
    // caller can't take a result as proof that the file exists.
    EXPECT_EQ(root.pathResource(QStringLiteral("missing"), QString()),
              dir.filePath(QStringLiteral("icons/none.png")));
    // An empty value is handled like an absent attribute. Joined with the folder, it would
    // otherwise name the folder itself.
    EXPECT_EQ(root.pathResource(QStringLiteral("empty"), dflt), dflt);
    EXPECT_EQ(root.pathResource(QStringLiteral("absent"), dflt), dflt);
}
