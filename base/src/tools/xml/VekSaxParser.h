#pragma once
// The reader that builds the node tree; private to the library. Entry points are the parse*
// members of vek::XNode.
#include "vek/SaxParser.h"
#include "vek/XNode.h"

#include <QStringList>

#include <vector>

namespace vek {

class XmlNodeCreator;

class VekSaxParser : public SaxParser {
public:
    // includeChain: the files (canonical paths) being read, outermost first, this one last;
    // depthBase: the element depth of the INCLUDE that led here.
    VekSaxParser(const XmlNodeCreator& factory, XmlParseMode mode, const QStringList& includeChain,
                 int depthBase);
    // Deletes a tree that was not taken.
    ~VekSaxParser() override;

    bool inspectTypeAttribs(const QString& type, const Attributes& attributes, int depth) override;
    bool inspectElement(const QString& type, const AttributeList& attributes, int depth) override;
    void inspectText(const QString& text, int depth) override;

    XNode* root() const { return nRoot; }
    XNode* takeRoot();

private:
    bool includeFile(const Attributes& attributes, int depth);

    XNode* nRoot = nullptr;
    XNode* nCurrent = nullptr;
    std::vector<XNode*> stackNodes;
    const XmlNodeCreator& factory;
    XmlParseMode mode;
    QStringList includeChain;
};

namespace xmlparse {

// A file read into a tree: parseFile with the files already being read.
XNode* parseFile(const QString& path, const XmlNodeCreator* creator, XNode_Parse_Control* control,
                 XmlParseMode mode, const QStringList& includeChain, int depthBase);

// The key of a file in an include chain.
QString chainKey(const QString& path);

}  // namespace xmlparse

}  // namespace vek
