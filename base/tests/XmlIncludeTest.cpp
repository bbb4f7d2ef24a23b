// INCLUDE elements of configuration files: relative names, merging the included root or its
// children, missing files, cycles, the depth bound, and data mode where INCLUDE is a node.
#include "TableRows.h"
#include "vek/Environment.h"
#include "vek/XNode.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::XNode;

namespace {

// Gives each test a temporary folder of its own, which is removed with the fixture. Tests write
// their files there by relative name and parse them by the same name, so equal names such as
// part.xml in different tests do not meet.
class XmlInclude : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Creates missing parent folders, so a name like sub/inner/leaf.xml works at once, and
    // replaces a file that is already there. The file is closed on return, so a following parse
    // reads the full text. The returned absolute path serves tests that need one.
    QString write(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    // The caller owns the tree through the returned pointer, which is null when the parse fails.
    std::unique_ptr<XNode> parse(const QString& name,
                                 vek::XmlParseMode mode = vek::XmlParseMode::Configuration) {
        return std::unique_ptr<XNode>(XNode::parseFile(dir.filePath(name), nullptr, nullptr, mode));
    }

    QTemporaryDir dir;
};

// type@name[children], attributes left out.
QString shape(const XNode* node) {
    // A failed parse becomes the text null, so the comparison fails with a readable message
    // instead of a crash. Otherwise the function calls itself for each child: an R with a child c
    // named a and an unnamed x gives R[c@a,x].
    if (node == nullptr) return QStringLiteral("null");
    QString out = node->getType();
    if (node->hasName()) out += QLatin1Char('@') + node->getName();
    if (node->hasChildren()) {
        QStringList children;
        for (const XNode* child : node->children()) children << shape(child);
        out += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return out;
}

}  // namespace

TEST_F(XmlInclude, RelativeFileInsertsItsRootOrItsChildren) {
    write(QStringLiteral("part.xml"),
          QStringLiteral("<P name=\"p\" a=\"1\"><c name=\"a\"/><c name=\"b\"/></P>"));
    struct Case {
        const char* include;
        const char* shape;
    };
    // The c named a and the x in the expected shapes come from main.xml itself. They stand on both
    // sides of the INCLUDE, so the shapes also show that the included nodes arrive at its place.
    const Case cases[] = {
        {"<INCLUDE file=\"part.xml\"/>", "R[c@a,P@p[c@a,c@b],x]"},
        {"<INCLUDE file=\"part.xml\" includeRoot=\"true\"/>", "R[c@a,P@p[c@a,c@b],x]"},
        {"<INCLUDE file=\"part.xml\" includeRoot=\"1\"/>", "R[c@a,P@p[c@a,c@b],x]"},
        {"<INCLUDE file=\"part.xml\" includeRoot=\"True\"/>", "R[c@a,P@p[c@a,c@b],x]"},
        // Only the children, each refused when a sibling has its type and name.
        {"<INCLUDE file=\"part.xml\" includeRoot=\"false\"/>", "R[c@a,c@b,x]"},
        {"<INCLUDE file=\"./part.xml\" includeRoot=\"no\"/>", "R[c@a,c@b,x]"},
    };
    vektest::CaptureLogger log;  // one logger per test process
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // Each row replaces main.xml, while part.xml stays the same for all rows.
        write(QStringLiteral("main.xml"),
              QStringLiteral("<R><c name=\"a\"/>%1<x/></R>").arg(QString::fromUtf8(c.include)));
        const std::unique_ptr<XNode> root = parse(QStringLiteral("main.xml"));
        EXPECT_EQ(shape(root.get()), QString::fromUtf8(c.shape)) << c.include;
        // Three children alone do not tell the two kinds of rows apart, since R[c@a,c@b,x] has
        // three as well; the type P of the middle one does.
        if (root && root->countChildren() == 3 && root->nodeAt(1)->isType(QStringLiteral("P"))) {
            EXPECT_EQ(root->nodeAt(1)->getString(QStringLiteral("a"), QString()),
                      QStringLiteral("1"));
            // Included nodes must belong to the including tree: a child two levels down finds R as
            // its root, not the P of its own file.
            EXPECT_EQ(root->nodeAt(1)->nodeAt(0)->root(), root.get());
        }
        // The c named a from part.xml meets the c named a already in R and is refused with this
        // line, so only b is added.
        if (QByteArray(c.include).contains("includeRoot=\"false\"")) {
            EXPECT_TRUE(log->waitFor("XNode::addNode, nodes name must be unique, name is 'a'"));
        }
    }
}

TEST_F(XmlInclude, NamesResolveAgainstTheIncludingFilesFolder) {
    // The name inner/leaf.xml fits only when it is resolved from sub, the folder of part.xml. Seen
    // from the folder of main.xml there is no such file.
    write(QStringLiteral("sub/part.xml"),
          QStringLiteral("<Part><INCLUDE file=\"inner/leaf.xml\"/></Part>"));
    write(QStringLiteral("sub/inner/leaf.xml"), QStringLiteral("<Leaf/>"));
    write(QStringLiteral("leaf.xml"), QStringLiteral("<WrongLeaf/>"));
    // Must be set before the parse, which replaces the $(...) in the file name. The result is an
    // absolute name and leads to the leaf.xml of the top folder, hence WrongLeaf as the second
    // child.
    vek::setEnv(QStringLiteral("VEKTEST_XML_PARTS"), dir.path());
    write(QStringLiteral("main.xml"),
          QStringLiteral("<R><INCLUDE file=\"sub/part.xml\"/>"
                         "<INCLUDE file=\"$(VEKTEST_XML_PARTS)/leaf.xml\"/>"
                         "<INCLUDE file=\"%1\"/></R>")
              .arg(dir.filePath(QStringLiteral("sub/inner/leaf.xml"))));
    EXPECT_EQ(shape(parse(QStringLiteral("main.xml")).get()),
              QStringLiteral("R[Part[Leaf],WrongLeaf,Leaf]"));
}

TEST_F(XmlInclude, RefusalsKeepTheRestOfTheDocument) {
    write(QStringLiteral("named.xml"), QStringLiteral("<P name=\"p\"/>"));
    write(QStringLiteral("broken.xml"), QStringLiteral("<P><unclosed>"));
    // Four includes are refused here, each for another reason: a second P named p, a missing file,
    // a file that cannot be parsed, and an INCLUDE without a file. The elements a and b stand
    // between and after them to show that reading goes on.
    write(QStringLiteral("main.xml"),
          QStringLiteral(
              "<R><INCLUDE file=\"named.xml\"/><INCLUDE file=\"named.xml\"/><a/>"
              "<INCLUDE file=\"missing.xml\"/><INCLUDE file=\"broken.xml\"/><INCLUDE/><b/></R>"));
    vektest::CaptureLogger log;
    EXPECT_EQ(shape(parse(QStringLiteral("main.xml")).get()), QStringLiteral("R[P@p,a,b]"));
    EXPECT_TRUE(log->waitFor("XNode::addNode, nodes name must be unique, name is 'p'"));
    EXPECT_TRUE(log->waitFor(QStringLiteral("XNode::inspectTypeAttribs, file '%1' does not exist")
                                 .arg(dir.filePath(QStringLiteral("missing.xml")))));
    EXPECT_TRUE(log->waitFor(QStringLiteral("XNode::parseFile,2, cannot parse file '%1'")
                                 .arg(dir.filePath(QStringLiteral("broken.xml")))));
}

TEST_F(XmlInclude, CyclesAreRefused) {
    vektest::CaptureLogger log;
    // The k after the INCLUDE shows that only the include is dropped, not the rest of the file.
    write(QStringLiteral("self.xml"), QStringLiteral("<S><INCLUDE file=\"self.xml\"/><k/></S>"));
    EXPECT_EQ(shape(parse(QStringLiteral("self.xml")).get()), QStringLiteral("S[k]"));
    EXPECT_TRUE(log->waitFor("refused: the file includes itself"));

    write(QStringLiteral("a.xml"), QStringLiteral("<A><INCLUDE file=\"b.xml\"/><ka/></A>"));
    // Names a.xml by a detour through sub, a folder this test does not create. The include is
    // refused all the same.
    write(QStringLiteral("b.xml"), QStringLiteral("<B><INCLUDE file=\"sub/../a.xml\"/><kb/></B>"));
    EXPECT_EQ(shape(parse(QStringLiteral("a.xml")).get()), QStringLiteral("A[B[kb],ka]"));
    // The cycle is cut where it would close, so the result depends on the file the parse starts
    // with: from a.xml the innermost node is B, from b.xml it is A.
    EXPECT_EQ(shape(parse(QStringLiteral("b.xml")).get()), QStringLiteral("B[A[ka],kb]"));

    // The same file twice side by side is no cycle.
    write(QStringLiteral("twice.xml"),
          QStringLiteral("<T><INCLUDE file=\"leaf.xml\"/><INCLUDE file=\"leaf.xml\"/></T>"));
    // L has no name, so the rule that type and name must be unique among siblings does not refuse
    // the second one.
    write(QStringLiteral("leaf.xml"), QStringLiteral("<L/>"));
    EXPECT_EQ(shape(parse(QStringLiteral("twice.xml")).get()), QStringLiteral("T[L,L]"));
}

TEST_F(XmlInclude, ChainOfSeventeenIsStopped) {
    vektest::CaptureLogger log;
    const int links = 17;
    // Writes f0 to f16, each including the next; for i = 3 the text is an F3 with an INCLUDE of
    // f4.xml. The file f17 after the loop ends the chain without an INCLUDE.
    for (int i = 0; i < links; ++i) {
        write(QStringLiteral("f%1.xml").arg(i),
              QStringLiteral("<F%1><INCLUDE file=\"f%2.xml\"/></F%1>").arg(i).arg(i + 1));
    }
    write(QStringLiteral("f%1.xml").arg(links), QStringLiteral("<F%1/>").arg(links));
    const std::unique_ptr<XNode> root = parse(QStringLiteral("f0.xml"));
    ASSERT_TRUE(root);
    // Sixteen includes are followed, the seventeenth is refused.
    EXPECT_EQ(root->sizeRecursive(true), 17u);
    // Each file adds one level with a single child, so following the first child down leads to the
    // last file that was read.
    const XNode* last = root.get();
    while (last->hasChildren()) last = last->nodeAt(0);
    // From f0 the sixteen followed includes are f1 to f16. The one inside F16, for f17, is the
    // seventeenth, so F16 stays without children.
    EXPECT_EQ(last->getType(), QStringLiteral("F16"));
    EXPECT_TRUE(log->waitFor("refused: more than 16 levels"));

    // Starting one file later leaves f2 to f17, exactly sixteen includes. The bound itself is
    // still allowed, so the chain is read to its end.
    const std::unique_ptr<XNode> shorter = parse(QStringLiteral("f1.xml"));
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->sizeRecursive(true), 17u);  // f1 to f17
}

TEST_F(XmlInclude, DataModeReadsIncludeAsAnElement) {
    write(QStringLiteral("part.xml"), QStringLiteral("<P/>"));
    write(QStringLiteral("main.xml"),
          QStringLiteral("<R><INCLUDE file=\"part.xml\">text</INCLUDE><x/></R>"));
    const std::unique_ptr<XNode> root = parse(QStringLiteral("main.xml"), vek::XmlParseMode::Data);
    // The file part.xml exists, so an INCLUDE that was followed would show up as P here.
    EXPECT_EQ(shape(root.get()), QStringLiteral("R[INCLUDE,x]"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nodeAt(0)->getString(QStringLiteral("file"), QString()),
              QStringLiteral("part.xml"));
    EXPECT_EQ(root->nodeAt(0)->getText(), QStringLiteral("text"));

    // Data written back keeps the INCLUDE as it is, so it can be edited and saved.
    EXPECT_TRUE(
        root->allAsString(0).contains(QLatin1String("<INCLUDE file=\"part.xml\" >text</INCLUDE>")));
}

TEST_F(XmlInclude, IncludeBeforeAnyElementFailsTheParse) {
    vektest::CaptureLogger log;
    write(QStringLiteral("part.xml"), QStringLiteral("<P/>"));
    // The INCLUDE stands where the root should be, with no element around it to take the nodes.
    // The parse then gives no tree at all, although part.xml exists and an R follows.
    write(QStringLiteral("main.xml"), QStringLiteral("<INCLUDE file=\"part.xml\"/><R/>"));
    EXPECT_EQ(parse(QStringLiteral("main.xml")), nullptr);
    EXPECT_TRUE(log->waitFor("INCLUDE before the first element"));
}

TEST_F(XmlInclude, TextsInMemoryIncludeOnlyAbsoluteNames) {
    vektest::CaptureLogger log;
    const QString part = write(QStringLiteral("part.xml"), QStringLiteral("<P/>"));
    // A text has no file and so no folder to start from. Both includes mean the same part.xml, but
    // only the absolute name leads to it, which leaves a single P.
    const std::unique_ptr<XNode> root(XNode::parseString(
        QStringLiteral("<R><INCLUDE file=\"part.xml\"/><INCLUDE file=\"%1\"/></R>").arg(part)));
    EXPECT_EQ(shape(root.get()), QStringLiteral("R[P]"));
    EXPECT_TRUE(log->waitFor("relative file 'part.xml' without a file to resolve against"));
}

TEST_F(XmlInclude, CompiledInResourcesIncludeOtherResources) {
    // Looks in the binaries folder of the Qt library first and then in the search path. Without
    // rcc the test is skipped, not failed.
    QString rcc = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc");
    if (!QFileInfo(rcc).isExecutable()) rcc = QStandardPaths::findExecutable(QStringLiteral("rcc"));
    if (rcc.isEmpty()) GTEST_SKIP() << "the resource compiler rcc is not installed";

    write(QStringLiteral("cfg/main.xml"),
          QStringLiteral("<Main><INCLUDE file=\"part.xml\"/></Main>"));
    write(QStringLiteral("cfg/part.xml"), QStringLiteral("<Part/>"));
    // The prefix and the file entry together make the resource name, here :/vektest/cfg/main.xml.
    write(QStringLiteral("res.qrc"),
          QStringLiteral("<RCC><qresource prefix=\"/vektest\">"
                         "<file>cfg/main.xml</file><file>cfg/part.xml</file>"
                         "</qresource></RCC>"));
    // Builds a binary resource file that can be registered at run time, so nothing has to be
    // linked into the test program. The names are relative to the temporary folder, which is
    // passed as the last argument.
    const vektest::ChildResult made =
        vektest::runProcess(rcc,
                            {QStringLiteral("-binary"), QStringLiteral("res.qrc"),
                             QStringLiteral("-o"), QStringLiteral("res.rcc")},
                            QProcessEnvironment(), dir.path());
    ASSERT_EQ(made.exitCode, 0) << made.all().toStdString();
    ASSERT_TRUE(QResource::registerResource(dir.filePath(QStringLiteral("res.rcc"))));

    vektest::CaptureLogger log;
    const std::unique_ptr<XNode> root(XNode::parseFile(QStringLiteral(":/vektest/cfg/main.xml")));
    EXPECT_EQ(shape(root.get()), QStringLiteral("Main[Part]"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getFile(), QStringLiteral(":/vektest/cfg/main.xml"));
    // The Part node comes from the included file, so the relative name part.xml was resolved
    // inside the resources and not on disk.
    EXPECT_TRUE(root->nodeAt(0)->isResourceFile());
    // Only the name is worked out, from the folder of the node's file: no icons/x.png was put into
    // the resources.
    EXPECT_EQ(root->absolutePath(QStringLiteral("icons/x.png")),
              QStringLiteral(":/vektest/cfg/icons/x.png"));

    EXPECT_EQ(XNode::parseFile(QStringLiteral(":/vektest/cfg/none.xml")), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseFile, problems opening ':/vektest/cfg/none.xml'"));
    // Takes the same file name as the registration, and removes the resources again so that later
    // tests in this process do not see them.
    EXPECT_TRUE(QResource::unregisterResource(dir.filePath(QStringLiteral("res.rcc"))));
}
