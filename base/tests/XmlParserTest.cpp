// Reading XML: what the reader keeps and skips, entities, variables, the two parse modes,
// damaged input and the file entry points.
#include "TableRows.h"
#include "vek/Environment.h"
#include "vek/SaxParser.h"
#include "vek/XMem.h"
#include "vek/XNode.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XmlNodeCreator.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using vek::XmlParseMode;
using vek::XNode;

namespace {

// type(k=v,...)'text'[children]
QString dump(const XNode* node) {
    // A null tree gives the word "null", so the tables below can name a failed parse in the same
    // column as a tree.
    if (node == nullptr) return QStringLiteral("null");
    QString out = node->getType();
    if (node->hasAttributes()) {
        QStringList pairs;
        // The attributes come in the order of keys(), which is sorted and not the order written:
        // c, a, b in the source is dumped as a, b, c.
        for (const QString& key : node->keys())
            pairs << key + QLatin1Char('=') + node->getString(key, QString());
        out += QLatin1Char('(') + pairs.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Text is put between quotes without escaping, so a quote that belongs to the text shows up as
    // it is, as in R[r'b"/>'].
    if (node->hasText()) out += QLatin1Char('\'') + node->getText() + QLatin1Char('\'');
    if (node->hasChildren()) {
        QStringList children;
        // Each child is dumped by the same function, so the brackets nest as the elements do:
        // <a><b><c/></b></a> becomes a[b[c]].
        for (const XNode* child : node->children()) children << dump(child);
        out += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return out;
}

// Configuration is the default mode, so "$(NAME)" in a table's XML would be expanded; pass Data
// for text that must stay as written.
QString parsedDump(const QString& xml, XmlParseMode mode = XmlParseMode::Configuration) {
    // parseString hands over a raw pointer that the caller owns. The unique_ptr frees the tree
    // after dump has copied what it needs into a string.
    const std::unique_ptr<XNode> root(XNode::parseString(xml, nullptr, mode));
    return dump(root.get());
}

// The gtest ASSERT macros return from the function they stand in, so it has to be void. A failure
// here ends writeFile and marks the test failed, but the calling test goes on to its next line.
// The file is closed when the QFile goes out of scope, so a reader called afterwards finds all the
// bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// All opening tags come first, then as many end tags: nested(2) is <a><a></a></a>, a chain of two
// elements with the root counted.
QString nested(int depth) {
    return QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth);
}

}  // namespace

TEST(XmlParser, WhatIsKeptAndWhatIsSkipped) {
    struct Case {
        const char* name;
        const char* xml;
        const char* tree;
    };
    // Some rows need tracing. In "raw > in a value" the start tag ends inside v, whose quote is
    // then never closed, so v is dropped and the remaining b"/> becomes the leading text of r. In
    // "end tag name not compared" the </c> simply closes b. In the entities row &amp;amp; becomes
    // &amp; because decoding runs once, and &#65; stays as written.
    const Case cases[] = {
        {"declaration and comments",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- c0 -->\n<R><!-- c1 --><a/><!-- c2 -->\n</R>\n<!-- c3 -->",
         "R[a]"},
        {"leading text only", "<R>  lead  <a/> tail <b> bt </b> more</R>", "R'lead'[a,b'bt']"},
        {"end tag name not compared", "<a><b></c></a>", "a[b]"},
        {"second top-level element", "<a x=\"1\"/><b/>", "a(x=1)[b]"},
        {"unclosed root", "<root><child>", "null"},
        {"unclosed start tag", "<root a=\"1\"", "null"},
        {"tag name at the end", "<r><x", "null"},
        {"plain text", "just words, no markup", "null"},
        {"byte-order mark", "\xEF\xBB\xBF<r a=\"b\"/>", "r(a=b)"},
        {"blanks in values", "<r v=\"  a  b  \"/>", "r(v=  a  b  )"},
        {"single and double quotes", "<r a='1' b=\"2\" />", "r(a=1,b=2)"},
        {"repeated key keeps the last", "<r a=\"1\" a=\"2\"/>", "r(a=2)"},
        {"keys in order whatever the order written", "<r c='3' a='1' b='2' a='0'/>",
         "r(a=0,b=2,c=3)"},
        {"empty key fails", "<r =\"x\"/>", "null"},
        {"empty key after others fails", "<R><r a='1' _pointer='2' ='x'/></R>", "null"},
        {"repeated pointer dropped", "<r _pointer='1' a='x' _pointer='2'/>", "r(a=x)"},
        {"raw > in a value ends the start tag", "<R><r v=\"a>b\"/></r></R>", "R[r'b\"/>']"},
        {"unknown markup skipped", "<!DOCTYPE r><r><![CDATA[x]]><c/></r>", "r[c]"},
        {"definition inside", "<r><?pi data?><c/></r>", "r[c]"},
        {"names", "<a:b-c_d x=\"1\"/>", "a:b-c_d(x=1)"},
        {"stray < skipped", "<r>a < b<c/></r>", "r'a'[c]"},
        {"entities in values",
         "<r v=\"&amp;&lt;&gt;&quot;&apos;\" w=\"&amp;amp;\" u=\"&x; & &#65;\"/>",
         "r(u=&x; & &#65;,v=&<>\"',w=&amp;)"},
        {"entities in text", "<r>1 &lt; 2 &amp;&amp; &unknown;</r>", "r'1 < 2 && &unknown;'"},
        {"text of INCLUDE refused", "<R><INCLUDE file=\"/none/x.xml\">t</INCLUDE><a/></R>", "R[a]"},
        {"comment that never ends", "<r/><!-- open", "r"},
        {"\"<!-->\" is a whole comment", "<r><!--><x/>--><y/></r>", "r[x,y]"},
    };
    for (const Case& c : cases) {
        // The trace adds the row to each failure message, since one EXPECT line serves the whole
        // table.
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(parsedDump(QString::fromUtf8(c.xml)), QString::fromUtf8(c.tree)) << c.name;
    }
}

// A value ends at the quote that opened it: the other kind of quote inside it is a character
// of the value. Files of other programs are full of such values ("Abu'", "Côte d'Ivoire").
TEST(XmlParser, AValueEndsAtTheQuoteThatOpenedIt) {
    struct Case {
        const char* name;
        const char* xml;
        const char* tree;
    };
    // The row with an entity holds two backslashes once the C++ escapes are undone. They pass
    // through unchanged and only &quot; is decoded. In the row whose value never ends, the single
    // quote doesn't close the double one, so b is left out while a, read before it, stays and the
    // element is still made.
    const Case cases[] = {
        {"single quote in a double-quoted value", "<e name=\"Abu'\" id=\"1\"/>",
         "e(id=1,name=Abu')"},
        {"double quotes in a single-quoted value", "<e name='say \"hi\"' id='2'/>",
         "e(id=2,name=say \"hi\")"},
        {"a value of the other quote alone", "<e a=\"'\" b='\"'/>", "e(a=',b=\")"},
        {"the other quote first and last", "<e a=\"'x'\" b='\"y\"'/>", "e(a='x',b=\"y\")"},
        {"both kinds, each in the other", "<e a=\"it's\" b='\"it\"' c=\"x\"/>",
         "e(a=it's,b=\"it\",c=x)"},
        {"one value of each kind after the other", "<e a='1'b=\"2\"c='3'/>", "e(a=1,b=2,c=3)"},
        {"other quote and an entity", "<m value=\"'\\\\&quot;\" offset=\"0\"/>",
         "m(offset=0,value='\\\\\")"},
        {"in an element with children", "<R k=\"d'Ivoire\"><c v='\"'/></R>",
         "R(k=d'Ivoire)[c(v=\")]"},
        {"a value that never ends adds nothing", "<e a=\"1\" b=\"x'/>", "e(a=1)"},
        {"an empty key still fails", "<e a=\"'\" ='x'/>", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(parsedDump(QString::fromUtf8(c.xml)), QString::fromUtf8(c.tree)) << c.name;
    }
    // The scanner's own attribute reader is the same.
    vek::AbstractSaxHelper::Attributes attributes;
    // parseAttributes can be called without a scanner object and takes the bare attribute text,
    // with no angle brackets or element name around it. The result is written into the map passed
    // in.
    vek::SaxParser::parseAttributes(QStringLiteral("a=\"x'y\" b='p\"q'"), attributes);
    EXPECT_EQ(attributes, (vek::AbstractSaxHelper::Attributes{{"a", "x'y"}, {"b", "p\"q"}}));
}

namespace {

// Every element of the type in document order.
std::vector<const XNode*> xmlElementsOf(XNode* root, const QString& type) {
    std::vector<const XNode*> found;
    root->iterateTree([&](XNode* node, unsigned int) {
        if (node->getType() == type) found.push_back(node);
        // Returning true keeps the walk going, so the search doesn't end at the first hit.
        return true;
    });
    return found;
}

QString xmlValueOf(const XNode* node, const char* key) {
    return node->getString(QString::fromLatin1(key), QStringLiteral("<none>"));
}

// A file of fixtures/xml read as a file found by a search.
std::unique_ptr<XNode> readXmlFixture(const char* name) {
    return std::unique_ptr<XNode>(
        XNode::parseFile(QStringLiteral(VEK_BASE_FIXTURES "/xml/") + QString::fromLatin1(name),
                         nullptr, nullptr, XmlParseMode::Data));
}

}  // namespace

// Shapes of the large XML files of a Debian install (the MIME database, the ISO code lists),
// cut down and kept with the tests: declarations, a DOCTYPE with an internal subset, comments,
// values with the other quote, tab-separated attributes over several lines.
TEST(XmlParser, FilesOfOtherProgramsWithBothQuotes) {
    {
        // Each fixture has a block of its own, so its tree is freed before the next one is read
        // and the borrowed element pointers can't be used past it.
        const std::unique_ptr<XNode> root = readXmlFixture("freedesktop-mime.xml");
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getType(), QStringLiteral("mime-info"));
        EXPECT_EQ(xmlElementsOf(root.get(), QStringLiteral("mime-type")).size(), 3u);
        const auto matches = xmlElementsOf(root.get(), QStringLiteral("match"));
        // The count is asserted, not just expected: the lines below index the vector, and an index
        // past its end would be undefined behaviour.
        ASSERT_EQ(matches.size(), 7u);
        // This value and the next differ only in the quote they hold. A reader that ended a value
        // at either kind of quote would cut one of them after "version=".
        EXPECT_EQ(xmlValueOf(matches[0], "value"), QStringLiteral("<playlist version=\"1"));
        EXPECT_EQ(xmlValueOf(matches[1], "value"), QStringLiteral("<playlist version='1"));
        // Attributes next to a value with a foreign quote are checked too, because a value that
        // ended too early or too late would throw off the rest of the start tag.
        EXPECT_EQ(xmlValueOf(matches[1], "offset"), QStringLiteral("0:64"));
        EXPECT_EQ(
            xmlValueOf(matches[2], "value"),
            QStringLiteral("SYSTEME D'ARCHIVAGE PUKALL S.A.P. (c) Alexandre PUKALL Avril 1998"));
        EXPECT_EQ(xmlValueOf(matches[2], "offset"), QStringLiteral("1"));
        // With the C++ escapes undone, the expected value is a single quote, three backslashes and
        // a double quote. Backslashes have no meaning to the reader.
        EXPECT_EQ(xmlValueOf(matches[4], "value"), QStringLiteral("'\\\\\\\""));
        EXPECT_EQ(xmlValueOf(matches[5], "value"), QStringLiteral("'.\\\\\\\""));
        EXPECT_EQ(xmlValueOf(matches[6], "offset"), QStringLiteral("0"));
        EXPECT_EQ(xmlElementsOf(root.get(), QStringLiteral("glob")).size(), 4u);
    }
    {
        const std::unique_ptr<XNode> root = readXmlFixture("iso_639-3.xml");
        ASSERT_TRUE(root);
        const auto entries = xmlElementsOf(root.get(), QStringLiteral("iso_639_3_entry"));
        ASSERT_EQ(entries.size(), 3u);
        // The apostrophe is the last character of this value and stands inside the next one, so
        // both a closing and an inner position are covered within one element.
        EXPECT_EQ(xmlValueOf(entries[1], "inverted_name"), QStringLiteral("Arapesh, Abu'"));
        EXPECT_EQ(xmlValueOf(entries[1], "reference_name"), QStringLiteral("Abu' Arapesh"));
        EXPECT_EQ(xmlValueOf(entries[1], "name"), QStringLiteral("Arapesh, Abu'"));
        EXPECT_EQ(xmlValueOf(entries[1], "type"), QStringLiteral("L"));
        EXPECT_EQ(xmlValueOf(entries[2], "id"), QStringLiteral("aai"));
    }
    {
        const std::unique_ptr<XNode> root = readXmlFixture("iso_3166-2.xml");
        ASSERT_TRUE(root);
        const auto entries = xmlElementsOf(root.get(), QStringLiteral("iso_3166_2_entry"));
        ASSERT_EQ(entries.size(), 5u);
        // Here the foreign quote occurs twice, in the middle and at the end. Pairing the two with
        // each other would break the value apart.
        EXPECT_EQ(xmlValueOf(entries[1], "name"), QStringLiteral("Geġark'unik'"));
        EXPECT_EQ(xmlValueOf(entries[1], "code"), QStringLiteral("AM-GR"));
        EXPECT_EQ(xmlValueOf(entries[2], "name"), QStringLiteral("Kotayk'"));
        EXPECT_EQ(xmlValueOf(entries[4], "name"), QStringLiteral("Enewetak & Ujelang"));
        EXPECT_EQ(xmlValueOf(entries[4], "parent"), QStringLiteral("L"));
    }
    {
        const std::unique_ptr<XNode> root = readXmlFixture("iso_3166-1.xml");
        ASSERT_TRUE(root);
        const auto entries = xmlElementsOf(root.get(), QStringLiteral("iso_3166_entry"));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(xmlValueOf(entries[0], "official_name"),
                  QStringLiteral("People's Republic of China"));
        EXPECT_EQ(xmlValueOf(entries[1], "name"), QStringLiteral("Côte d'Ivoire"));
        EXPECT_EQ(xmlValueOf(entries[1], "official_name"),
                  QStringLiteral("Republic of Côte d'Ivoire"));
        EXPECT_EQ(xmlValueOf(entries[1], "numeric_code"), QStringLiteral("384"));
    }
}

// The whole files, where this machine has them; the fixtures above stand for them elsewhere.
TEST(XmlParser, InstalledSharedDataFilesRead) {
    const QStringList candidates{QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                                 QStringLiteral("/usr/share/xml/iso-codes/iso_639-3.xml"),
                                 QStringLiteral("/usr/share/xml/iso-codes/iso_3166-1.xml"),
                                 QStringLiteral("/usr/share/xml/iso-codes/iso_3166-2.xml"),
                                 QStringLiteral("/usr/share/xml/iso-codes/iso_4217.xml"),
                                 QStringLiteral("/usr/share/xml/iso-codes/iso_15924.xml")};
    // Counts the files that were really compared, so that a machine with none of them reports a
    // skip and not a pass.
    int read = 0;
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        // A file that is missing or empty is no failure, as these packages need not be installed.
        if (!info.isFile() || info.size() == 0) continue;
        SCOPED_TRACE(path.toStdString());
        const std::unique_ptr<XNode> root(
            XNode::parseFile(info, nullptr, nullptr, XmlParseMode::Data));
        ASSERT_TRUE(root);
        // At least two children are required, which also makes the nodeAt(0) below valid.
        ASSERT_GT(root->countChildren(), 1u);
        // Every element of the root's first kind of child is there, none lost on the way.
        const QString type = root->nodeAt(0)->getType();
        // The file is read a second time as plain text, so the expected number comes from a count
        // that doesn't depend on the parser.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The character after the name keeps longer names out: for type "a" it counts <a>, <a/>
        // and "<a " but not <ab>. End tags don't match, because a slash follows their opening
        // bracket.
        const int written = text.count(QRegularExpression(QStringLiteral("<%1[\\s/>]").arg(type)));
        EXPECT_EQ(int(xmlElementsOf(root.get(), type).size()), written) << type.toStdString();
        ++read;
    }
    if (read == 0) GTEST_SKIP() << "none of the shared data files is installed here";
}

// A large document repeats a few element names and attribute keys a million times: each is
// held once, not once per element.
TEST(XmlParser, EqualNamesAndKeysShareOneText) {
    // The name "item" occurs as two siblings and one grandchild, and "on" at two depths, so
    // sharing has to work across levels and not only between neighbours.
    const std::unique_ptr<XNode> root(XNode::parseString(
        QStringLiteral("<R><item id='1' on='x'/><item id='2'><item on='y'>t</item></item></R>"),
        nullptr, XmlParseMode::Data));
    ASSERT_TRUE(root);
    const XNode* a = root->nodeAt(0);
    const XNode* b = root->nodeAt(1);
    const XNode* c = b->nodeAt(0);
    EXPECT_EQ(dump(root.get()), QStringLiteral("R[item(id=1,on=x),item(id=2)[item(on=y)'t']]"));
    // constData gives the address of the characters. Equal addresses mean that both strings use
    // one buffer, which a comparison of the strings themselves would not show.
    EXPECT_EQ(a->getType().constData(), b->getType().constData());
    EXPECT_EQ(a->getType().constData(), c->getType().constData());
    // Keys are sorted, so "id" is the first key of both a and b, while "on" is the last key of a
    // and the only key of c.
    EXPECT_EQ(a->getAttributes().firstKey().constData(), b->getAttributes().firstKey().constData());
    EXPECT_EQ(a->getAttributes().lastKey().constData(), c->getAttributes().firstKey().constData());
    // Values are the element's own.
    EXPECT_NE(a->getString(QStringLiteral("id"), QString()).constData(),
              b->getString(QStringLiteral("id"), QString()).constData());
}

TEST(XmlParser, DamagedInputIsANullWithALogLine) {
    // The logger is made before the first parse, whose message it has to catch.
    vektest::CaptureLogger log;
    EXPECT_EQ(XNode::parseString(QStringLiteral("<root><child>")), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseString, cannot parse memory !"));
    // Two lines are expected for one failure: the first gives the cause found in the start tag,
    // the second names the entry point that gave up.
    EXPECT_EQ(XNode::parseQByteArray(QByteArray("<r =\"x\"/>")), nullptr);
    EXPECT_TRUE(log->waitFor("key == '' - problems"));
    EXPECT_TRUE(log->waitFor("XNode::parseQByteArray, cannot parse memory !"));
    // Empty input is refused with a message of its own, different from the one for text that can't
    // be parsed.
    EXPECT_EQ(XNode::parseString(QString()), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseString, strXmlInMemory.length() == 0"));
    EXPECT_EQ(XNode::parseQByteArray(QByteArray()), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseQByteArray, ar.size() == 0"));
    // The length is given because the bytes contain a zero, at which a constructor without a
    // length would stop. The ten are two leading bytes, three "<", three ">", the zero and a one.
    EXPECT_EQ(XNode::parseQByteArray(QByteArray("\xFF\xFE<<<>>>\x00\x01", 10)), nullptr);
}

TEST(XmlParser, NestingIsBounded) {
    vektest::CaptureLogger log;
    const int limit = vek::AbstractSaxHelper::MAX_DEPTH;
    const std::unique_ptr<XNode> deepest(XNode::parseString(nested(limit)));
    ASSERT_TRUE(deepest);
    // nested(limit) holds exactly that many elements, so the count made with true includes the
    // root itself.
    EXPECT_EQ(deepest->sizeRecursive(true), unsigned(limit));
    // One level too many fails the whole parse; the tree isn't cut off at the limit.
    EXPECT_EQ(XNode::parseString(nested(limit + 1)), nullptr);
    // The expected text spells out 1000, so a change of MAX_DEPTH has to be checked against this
    // line as well.
    EXPECT_TRUE(
        log->waitFor("AbstractSaxHelper::parseTag, elements nested deeper than 1000 levels"));
    // Far deeper input fails the same way instead of exhausting the stack.
    EXPECT_EQ(XNode::parseString(QStringLiteral("<a>").repeated(200000)), nullptr);
}

TEST(XmlParser, VariablesAreExpandedInConfigurationOnly) {
    // One variable is set before both parses, and VEKTEST_XML_UNSET is left unset by this test,
    // which gives a known and an unknown name in the same element.
    vek::setEnv(QStringLiteral("VEKTEST_XML_DIR"), QStringLiteral("/srv/data"));
    const QString xml = QStringLiteral(
        "<r p=\"$(HOME)/x\" q=\"$(VEKTEST_XML_DIR)/y\" u=\"$(VEKTEST_XML_UNSET)/z\"/>");
    const std::unique_ptr<XNode> config(XNode::parseString(xml));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->getString(QStringLiteral("p"), QString()),
              vek::getEnv(QStringLiteral("HOME")) + "/x");
    EXPECT_EQ(config->getString(QStringLiteral("q"), QString()), QStringLiteral("/srv/data/y"));
    // An unknown variable stays as written. Replacing it with nothing would turn the value into
    // "/z", a quite different path.
    EXPECT_EQ(config->getString(QStringLiteral("u"), QString()),
              QStringLiteral("$(VEKTEST_XML_UNSET)/z"));

    // The same text is parsed again with only the mode changed, so any difference in the values
    // comes from the mode.
    const std::unique_ptr<XNode> data(XNode::parseString(xml, nullptr, XmlParseMode::Data));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getString(QStringLiteral("p"), QString()), QStringLiteral("$(HOME)/x"));
    EXPECT_EQ(data->getString(QStringLiteral("q"), QString()),
              QStringLiteral("$(VEKTEST_XML_DIR)/y"));
}

TEST(XmlParser, PointerAttributeNeverComesFromAFile) {
    vektest::CaptureLogger log;  // one logger per test process
    for (const XmlParseMode mode : {XmlParseMode::Configuration, XmlParseMode::Data}) {
        // Without this, the line logged in the first pass would satisfy the wait in the second.
        log->clear();
        const std::unique_ptr<XNode> root(XNode::parseString(
            QStringLiteral("<r name=\"n\" _pointer=\"140737488355328\"><c _pointer=\"1\"/></r>"),
            nullptr, mode));
        ASSERT_TRUE(root);
        // Only the one attribute is dropped: the element stays, and so do its name and its child,
        // which carried a pointer attribute too.
        EXPECT_EQ(dump(root.get()), QStringLiteral("r(name=n)[c]"));
        EXPECT_EQ(root->pointer(), nullptr);
        EXPECT_EQ(root->nodeAt(0)->pointer(), nullptr);
        EXPECT_TRUE(
            log->waitFor("VekSaxParser::inspectTypeAttribs, attribute '_pointer' of <r> dropped"));
    }
}

// Files are decoded a piece at a time: sequences cut by a piece's end, invalid bytes, a
// byte-order mark and runs without ASCII longer than a piece read as the whole decoded at once.
TEST(XmlParser, FileTextIsTheWholeFileDecoded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The rows are laid out around a cut after 1 << 20 = 1048576 bytes. If the reader's piece size
    // changes, this number has to follow, or the sequences no longer lie across a cut.
    const int piece = 1 << 20;
    // The padding leaves exactly eight bytes before the cut. Eight bytes of three-byte characters
    // are two whole ones and two bytes of a third, whose last byte falls into the next piece.
    const QByteArray ascii = QByteArray("<R a='x'>\n  ").leftJustified(piece - 8, ' ');
    const QByteArray euro("\xE2\x82\xAC");
    const QByteArray smile("\xF0\x9F\x98\x80");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the four-byte row the "a" moves the cut: one byte for it, four for the first character,
    // then three of the second, with its last byte beyond. Some literals are split in two because
    // a hex escape would otherwise swallow a following letter such as "a" or "e". In "mark after a
    // cut" the eight letters fill the piece, so the mark is the first thing in the next one, where
    // it is no longer the start of the file.
    const Case cases[] = {
        {"three-byte sequences across the first cut", ascii + euro.repeated(8) + "</R>"},
        {"four-byte sequences across the first cut", ascii + "a" + smile.repeated(8) + "</R>"},
        {"cut sequences and stray bytes", ascii +
                                              "\xE2\x82"
                                              "abcd\xC3"
                                              "efgh\xFF\xF0\x9F\x98" +
                                              QByteArray(9, 'y') + "\xE2\x82"},
        {"no ASCII for more than a piece",
         "\xEF\xBB\xBF<R>" + QByteArray("\xD0\xBF").repeated(piece) + "\xE2</R>"},
        {"mark after a cut", ascii + "abcdefgh\xEF\xBB\xBF<x/>" + euro},
        {"cut sequence at the end", ascii + "abcdefgh\xF0\x9F\x98"},
        {"text ends at a zero byte", ascii + QByteArray("abcdefgh\0<x/>\xE2", 13) + euro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const QString path = dir.filePath(QStringLiteral("piece.xml"));
        // Every row writes the same path; opening for writing only truncates, so nothing of a
        // longer earlier row is left behind.
        writeFile(path, c.bytes);
        const QString text = vek::SaxParser::readTextFile(path);
        // The expected text comes from Qt's decoder run over all the bytes at once, so replacement
        // characters for invalid bytes must agree in number and place.
        const QString whole = QString::fromUtf8(c.bytes);
        ASSERT_EQ(text.size(), whole.size()) << c.name;
        // Compared with == inside EXPECT_TRUE so that a mismatch doesn't print two texts of a
        // million characters.
        EXPECT_TRUE(text == whole) << c.name;
    }
}

TEST(XmlParser, FilesAndTheirFailures) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.xml"));
    writeFile(good,
              "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<R a=\"\xC3\xA4\"><c>K\xC3\xBC</c></R>\n");
    const std::unique_ptr<XNode> root(XNode::parseFile(good));
    ASSERT_TRUE(root);
    EXPECT_EQ(dump(root.get()), QStringLiteral("R(a=ä)[c'Kü']"));
    // Only the root carries the path of the file; its children answer with an empty string.
    EXPECT_EQ(root->getFile(), good);
    EXPECT_EQ(root->nodeAt(0)->getFile(), QString());

    // A relative path is taken from the current folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::unique_ptr<XNode> relative(XNode::parseFile(QStringLiteral("good.xml")));
    ASSERT_TRUE(relative);
    // Canonical paths are compared because the same file may be spelled differently, for instance
    // when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(QFileInfo(relative->getFile()).canonicalFilePath(),
              QFileInfo(good).canonicalFilePath());
    // The QFileInfo overload is given a relative name as well, and has to find the same file.
    const std::unique_ptr<XNode> byInfo(XNode::parseFile(QFileInfo(QStringLiteral("good.xml"))));
    ASSERT_TRUE(byInfo);

    EXPECT_EQ(XNode::parseFile(QString()), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseFile, s.length() == 0 !, no file ?"));

    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    EXPECT_EQ(XNode::parseFile(missing), nullptr);
    EXPECT_TRUE(
        log->waitFor(QStringLiteral("XNode::parseFile,  file '%1' does not exist").arg(missing)));

    const QString empty = dir.filePath(QStringLiteral("empty.xml"));
    writeFile(empty, QByteArray());
    // A file of zero length is treated like a missing one, down to the same log message.
    EXPECT_EQ(XNode::parseFile(empty), nullptr);
    EXPECT_TRUE(
        log->waitFor(QStringLiteral("XNode::parseFile,  file '%1' does not exist").arg(empty)));

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    writeFile(broken, "<R><a>");
    // The root was already begun when the input ended. The caller gets null and never the partial
    // tree, so there is nothing to free.
    EXPECT_EQ(XNode::parseFile(broken), nullptr);
    EXPECT_TRUE(
        log->waitFor(QStringLiteral("XNode::parseFile,2, cannot parse file '%1'").arg(broken)));
    EXPECT_TRUE(log->waitFor("XNode::parseFile,3, delete nRoot ( partial parsed stuff )"));

    // A folder exists but is not a regular file, and the QFileInfo overload reports that with a
    // message of its own.
    EXPECT_EQ(XNode::parseFile(QFileInfo(dir.path())), nullptr);
    EXPECT_TRUE(
        log->waitFor(QStringLiteral("XNode::parseFile <<<%1>>> not a file").arg(dir.path())));

    // "$" is a variable left unresolved in configuration, a plain character in data.
    const QString dollar = dir.filePath(QStringLiteral("$RECYCLE.xml"));
    writeFile(dollar, "<D/>");
    // The file exists and its content is valid. The name alone makes the parse fail in
    // configuration mode.
    EXPECT_EQ(XNode::parseFile(dollar), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::parseFile, DOLLAR signes where not resolved!"));
    const std::unique_ptr<XNode> data(
        XNode::parseFile(dollar, nullptr, nullptr, XmlParseMode::Data));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getType(), QStringLiteral("D"));

    // A file without any element gives null.
    const QString words = dir.filePath(QStringLiteral("words.xml"));
    writeFile(words, "no elements here");
    EXPECT_EQ(XNode::parseFile(words), nullptr);
}

TEST(XmlParser, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    // The pipe is made by running the mkfifo program. The assertion prints its output, so a
    // machine where this fails shows why.
    const vektest::ChildResult made = vektest::runProcess(QStringLiteral("mkfifo"), {fifo});
    ASSERT_EQ(made.exitCode, 0) << made.all().toStdString();
    // Nobody writes into the pipe: opening it for reading would wait for ever.
    EXPECT_EQ(XNode::parseFile(fifo), nullptr);
    EXPECT_EQ(XNode::parseFile(QFileInfo(fifo)), nullptr);
}

TEST(XmlParser, ParseCustomTypeFillsAnExistingNode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("custom.xml"));
    writeFile(path, "<Custom a=\"1\">text<x name=\"k\"/><y/></Custom>");

    // The node is made by the caller and may be of a derived type. parseCustomType fills it in
    // place and returns a bool, not a new tree.
    struct Custom : XNode {};
    Custom node;
    // The type has to equal the name of the file's root element, otherwise the call is refused, as
    // the second half of the test shows.
    node.setType(QStringLiteral("Custom"));
    // This attribute is missing from the dump below: the file's attributes replace the old ones,
    // while the child created next is kept.
    node.setString(QStringLiteral("old"), QStringLiteral("gone"));
    node.createNode(QStringLiteral("x"), QStringLiteral("k"));  // the file's x@k is refused
    ASSERT_TRUE(node.parseCustomType(path, nullptr));
    EXPECT_EQ(dump(&node), QStringLiteral("Custom(a=1)'text'[x(name=k),y]"));
    EXPECT_EQ(node.getFile(), path);

    XNode other;
    other.setType(QStringLiteral("Other"));
    vektest::CaptureLogger log;
    EXPECT_FALSE(other.parseCustomType(path, nullptr));
    EXPECT_TRUE(log->waitFor("XNode::parseCustomType, different types"));
    // The refusal comes before anything is added, so the node has none of the file's children.
    EXPECT_FALSE(other.hasChildren());
    EXPECT_FALSE(other.parseCustomType(dir.filePath(QStringLiteral("none.xml")), nullptr));
}

TEST(XmlParser, FactoryMakesTheNodes) {
    struct Tagged : XNode {};
    struct Creator : vek::XmlNodeCreator {
        // The parser gives the element's name and takes a new node back. The node becomes part of
        // the tree, so it has to come from new and be a different one on each call.
        XNode* create(const QString& type) const override {
            XNode* node = type == QLatin1String("special") ? new Tagged : new XNode;
            node->setType(type);
            return node;
        }
    };
    // The parser only gets the address, so the creator has to live at least until parseString
    // returns.
    const Creator creator;
    const std::unique_ptr<XNode> root(
        XNode::parseString(QStringLiteral("<r><special/><plain/></r>"), &creator));
    ASSERT_TRUE(root);
    // The dynamic type tells which branch of the creator made the node; the type string would look
    // right in either case.
    EXPECT_NE(dynamic_cast<Tagged*>(root->nodeAt(0)), nullptr);
    EXPECT_EQ(dynamic_cast<Tagged*>(root->nodeAt(1)), nullptr);
}

TEST(XmlParser, ScannerReportsWhatItFinds) {
    // Each hook appends one line to the same list, so comparing the list checks the order of the
    // calls along with their arguments.
    struct Recorder : vek::SaxParser {
        void inspectDefinition(const QString& text) override { events << "def:" + text; }
        void inspectCommend(const QString& text, int depth) override {
            events << QStringLiteral("comment%1:").arg(depth) + text;
        }
        void inspectText(const QString& text, int depth) override {
            events << QStringLiteral("text%1:").arg(depth) + text;
        }
        // The depth of an element counts the element itself: r is reported at 1 and c inside it at
        // 2. A comment or text gets the depth of the element around it, 0 outside the root.
        bool inspectTypeAttribs(const QString& type, const Attributes& attributes,
                                int depth) override {
            QString line = QStringLiteral("element%1:").arg(depth) + type;
            for (const auto& [key, value] : attributes)
                line += QLatin1Char(' ') + key + "=" + value;
            events << line;
            return true;
        }
        QStringList events;
    };
    Recorder recorder;
    recorder.set_QByteArray(
        "<?xml version=\"1.0\" ?><!--top--><r k='v'> hello <!--in--><c>x &amp; y</c></r>");
    vek::XNode_Parse_Control record;
    ASSERT_TRUE(recorder.parse(record));
    // The texts arrive trimmed and decoded: " hello " is reported as hello and x &amp; y as x & y.
    // A comment keeps its leading "!--" but loses the closing part, and a definition comes without
    // its question marks.
    EXPECT_EQ(recorder.events,
              (QStringList{"def:xml version=\"1.0\"", "comment0:!--top", "element1:r k=v",
                           "text1:hello", "comment1:!--in", "element2:c", "text2:x & y"}));
    EXPECT_EQ(record.percent.load(), 100);
    // The total is the length of the whole input, 77 characters, including those of the definition
    // and the text.
    EXPECT_EQ(record.total.load(), 77);

    // The map of a start tag holds the last of equal keys.
    Recorder repeated;
    repeated.set_QByteArray("<r b='1' a='2' b='3'/>");
    ASSERT_TRUE(repeated.parse(record));
    EXPECT_EQ(repeated.events, QStringList{"element1:r a=2 b=3"});

    vek::SaxParser unread;
    vektest::CaptureLogger log;
    // No text has been set on this scanner. The call reports that and returns false.
    EXPECT_FALSE(unread.parse(record));
    EXPECT_TRUE(log->waitFor("SaxParser::parse, parseBuffer == nullptr"));
    EXPECT_FALSE(unread.readFile(QStringLiteral("/nonexistent/file.xml")));
    EXPECT_TRUE(
        log->waitFor("abstractSax::readFile, problems reading <<</nonexistent/file.xml>>>"));
}

// Progress counts the characters the reader reads: tags, attribute texts, comments and end
// tags; an element's leading text and a "<?" definition are stepped over uncounted. Long runs
// cross the checkpoints wherever they fall.
TEST(XmlParser, ScannerCountsTheCharactersItReads) {
    const int many = 1100000;
    struct Case {
        const char* name;
        QString xml;
        std::int64_t counted;
    };
    // The counts can be checked by hand. In the second row <r a='1'> has 9 characters and </r> has
    // 4, which makes 13, and the text between them adds nothing. In "stray markup" the input has
    // 27 characters, and only the three of the leading text " a " are left out, which gives 24. A
    // count of 0 marks the row whose parse must fail.
    const Case cases[] = {
        {"empty element", QStringLiteral("<r/>"), 4},
        {"attributes, text, end tag", QStringLiteral("<r a='1'>text &amp; more</r>"), 13},
        {"comment", QStringLiteral("<r><!--ab--></r>"), 16},
        {"definition", QStringLiteral("<?xml v?><r/>"), 6},
        {"stray markup", QStringLiteral(" <r> a < b <!x> </zz\n></r> "), 24},
        {"long name", "<R><" + QString(many, 'n') + "/></R>", many + 10},
        {"long attribute text", "<R a='" + QString(many, 'v') + "'></R>", many + 12},
        {"long end tag", "<R></" + QString(many, 'e') + ">", many + 6},
        {"long comment", "<R><!--" + QString(many, 'c') + "--></R>", many + 14},
        {"long text", "<R>" + QString(many, 't') + "</R>", 7},
        {"end tag never closed", "<R></" + QString(many, 'e'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // A new scanner for each row starts the counter from zero.
        vek::SaxParser scanner;
        scanner.setBuffer(c.xml);
        vek::XNode_Parse_Control record;
        const bool parsed = scanner.parse(record);
        const std::int64_t checkpoint = vek::XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS;
        if (c.counted == 0) {  // a failed parse has read the whole text
            EXPECT_FALSE(parsed) << c.name;
            EXPECT_EQ(scanner.counter(), c.xml.size()) << c.name;
            // Integer division rounds down to the last checkpoint reached: with checkpoints every
            // 100 characters, a counter of 250 would be published as 200. The published number
            // therefore trails the scanner's own counter.
            EXPECT_EQ(record.processed.load(), c.xml.size() / checkpoint * checkpoint) << c.name;
            continue;
        }
        EXPECT_TRUE(parsed) << c.name;
        EXPECT_EQ(scanner.counter(), c.counted) << c.name;
        EXPECT_EQ(record.processed.load(), c.counted / checkpoint * checkpoint) << c.name;
        // The total is the full length even where less is counted: the long text row counts 7 out
        // of 1100007.
        EXPECT_EQ(record.total.load(), c.xml.size()) << c.name;
    }
}
