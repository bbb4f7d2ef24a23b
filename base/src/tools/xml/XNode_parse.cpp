// Reading XML files, resources, texts and memory blocks into node trees.
#include "VekSaxParser.h"

#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/XMem.h"
#include "vek/XNode.h"
#include "vek/XNode_Parse_Control.h"
#include "vek/XmlNodeCreator.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace vek {

namespace xmlparse {

// Builds a comparable name for the include chain. The canonical path resolves symbolic links, so
// one file reached by two paths gets one key. It is empty for a file that does not exist, and then
// the cleaned path serves.
QString chainKey(const QString& path) {
    if (path.startsWith(QLatin1Char(':'))) return QDir::cleanPath(path);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

namespace {

// The end of a file parse that failed after the record was reset.
XNode* failed(XNode_Parse_Control& record) {
    // Listeners see 100 percent with a null result, which reset() stored, and so learn that the
    // parse ended without a tree.
    record.percent.store(100);
    record.notifyListeners();
    return nullptr;
}

// A text parsed with a private record; the root's file becomes ":MEMORY".
XNode* parseMemory(const QString& text, const XmlNodeCreator* creator, XmlParseMode mode,
                   const char* failureLine) {
    const XmlNodeCreator plain;
    // The record is local, so no caller can follow or cancel a parse from memory.
    XNode_Parse_Control record;
    VekSaxParser parser(creator != nullptr ? *creator : plain, mode, QStringList(), 0);
    parser.setBuffer(text);
    if (!parser.parse(record)) {
        logErrorF(failureLine);
        return nullptr;
    }
    XNode* root = parser.takeRoot();
    if (root == nullptr) {
        logDebugF("XNode::parseString, no element found");
        return nullptr;
    }
    root->setFile(QStringLiteral(":MEMORY"));
    return root;
}

}  // namespace

// Reads one file or resource and returns a tree that the caller owns, or nullptr. Progress,
// cancellation and the result go through the record, the caller's or a private one, so the code
// below needs no null test.
XNode* parseFile(const QString& pathIn, const XmlNodeCreator* creator, XNode_Parse_Control* control,
                 XmlParseMode mode, const QStringList& includeChain, int depthBase) {
    if (pathIn.isEmpty()) {
        logErrorF("XNode::parseFile, s.length() == 0 !, no file ?");
        return nullptr;
    }
    XNode_Parse_Control privateRecord;
    XNode_Parse_Control& record = control != nullptr ? *control : privateRecord;
    // An empty path has already returned by now, leaving the caller's record untouched and its
    // listeners silent.
    record.reset();
    record.startTime.store(getMicroseconds());

    QString path = pathIn;
    QString text;
    const bool resource = path.startsWith(QLatin1Char(':'));
    if (resource) {
        Logger::printToCout(xprintF("XNode_parse::parseFile, RESOURCE:'$'", path));
        if (!QFileInfo(path).isFile()) {
            logErrorF("XNode::parseFile, problems opening '$'", path);
            return failed(record);
        }
        text = SaxParser::readTextFile(path);
    } else if (!path.startsWith(QLatin1Char('/'))) {
        // Relative names are resolved against the current directory before the chain key and the
        // parser's file are set, so both get the full path.
        path = QDir::current().absoluteFilePath(path);
    }
    // In configuration a "$" is a variable that was not resolved; in data it is a character
    // of a file name.
    if (mode == XmlParseMode::Configuration && path.contains(QLatin1Char('$'))) {
        logDebugF("XNode::parseFile, DOLLAR signes where not resolved!");
        return failed(record);
    }
    // A resource was read above and is not read a second time when it turned out empty.
    if (text.isEmpty() && !resource) text = SaxParser::readTextFile(path);
    // An empty file ends the same way as a missing one, since both give an empty text.
    if (text.isEmpty()) {
        logErrorF("XNode::parseFile,  file '$' does not exist", path);
        return failed(record);
    }

    const XmlNodeCreator plain;
    QStringList chain = includeChain;
    // The chain handed to the parser ends with this file, after the files that led to it.
    chain.append(chainKey(path));
    VekSaxParser parser(creator != nullptr ? *creator : plain, mode, chain, depthBase);
    parser.setFile(path);
    parser.setBuffer(text);
    if (!parser.parse(record)) {
        logErrorF("XNode::parseFile,2, cannot parse file '$'", path);
        if (parser.root() != nullptr) {
            logDebugF("XNode::parseFile,3, delete nRoot ( partial parsed stuff )");
            // takeRoot hands over the partial tree, which nobody else would receive after the
            // nullptr below.
            delete parser.takeRoot();
        }
        return failed(record);
    }
    // Stored before the cancel test, so a cancelled parse also has an end time.
    record.lastTime.store(getMicroseconds());
    // The parser can return success although cancel was set, so the flag is tested separately. The
    // partial tree is deleted, and the percentage stays where it was.
    if (record.cancel.load()) {
        logWarningF("XNode::parseFile, cancelled");
        if (parser.root() != nullptr) {
            logWarningF(4, "XNode::parseFile, delete node, return nullptr");
            delete parser.takeRoot();
        }
        return nullptr;
    }
    XNode* root = parser.takeRoot();
    if (root == nullptr) logDebugF("XNode::parseFile, no element in '$'", path);
    record.percent.store(100);
    // The record and the return value name the same tree, so it must be deleted only once. The
    // result is stored before the notification so that listeners find it.
    record.result.store(root);
    record.notifyListeners();
    return root;
}

}  // namespace xmlparse

XNode* XNode::parseFile(const QString& path, const XmlNodeCreator* creator,
                        XNode_Parse_Control* control, XmlParseMode mode) {
    return xmlparse::parseFile(path, creator, control, mode, QStringList(), 0);
}

XNode* XNode::parseFile(const QFileInfo& info, const XmlNodeCreator* creator,
                        XNode_Parse_Control* control, XmlParseMode mode) {
    // Refused before the record is reset, so nothing is reported to its listeners.
    if (!info.isFile()) {
        logErrorF("XNode::parseFile <<<$>>> not a file", info.filePath());
        return nullptr;
    }
    return parseFile(info.absoluteFilePath(), creator, control, mode);
}

XNode* XNode::parseString(const QString& xml, const XmlNodeCreator* creator, XmlParseMode mode) {
    if (xml.isEmpty()) {
        logErrorF("XNode::parseString, strXmlInMemory.length() == 0");
        return nullptr;
    }
    return xmlparse::parseMemory(xml, creator, mode, "XNode::parseString, cannot parse memory !");
}

XNode* XNode::parseQByteArray(const QByteArray& utf8, const XmlNodeCreator* creator,
                              XmlParseMode mode) {
    if (utf8.isEmpty()) {
        logErrorF("XNode::parseQByteArray, ar.size() == 0");
        return nullptr;
    }
    return xmlparse::parseMemory(QString::fromUtf8(utf8), creator, mode,
                                 "XNode::parseQByteArray, cannot parse memory !");
}

XNode* XNode::parseXMem(const XMem& block, const XmlNodeCreator* creator, XmlParseMode mode) {
    // QString::fromUtf8 takes an int length, so a block of more than 2147483647 bytes is refused
    // before the cast. An empty block passes here and is refused by parseString.
    if (block.length() > quint64(std::numeric_limits<int>::max())) {
        logErrorF("XNode::parseXMem, block of $ bytes too large", block.length());
        return nullptr;
    }
    return parseString(QString::fromUtf8(block.mem(), int(block.length())), creator, mode);
}

// Loads a file into this existing node. Nothing changes here until the file has been parsed and
// its root has the same type, so a false return leaves the node as it was.
bool XNode::parseCustomType(const QString& path, const XmlNodeCreator* creator, XmlParseMode mode) {
    logTestF("XNode::parseCustomType, i am a <$>", type_);
    XNode* parsed = parseFile(path, creator, nullptr, mode);
    if (parsed == nullptr) return false;
    logTestF("XNode::parseCustomType, n is a <$>", parsed->type_);
    if (parsed->type_ != type_) {
        logWarningF("XNode::parseCustomType, different types");
        delete parsed;
        return false;
    }
    file_ = parsed->file_;
    text_ = parsed->text_;
    // The attributes of the file replace the present ones entirely, while its children are added
    // to those already here. If this node has an item named a and the file brings a and b, only b
    // moves over.
    moveAttributes(this, parsed);
    moveChildren(this, parsed);  // children refused as duplicates go with the parsed root
    delete parsed;
    return true;
}

}  // namespace vek
