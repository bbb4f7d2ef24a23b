// Writing a node tree as XML text: four blanks per level, attributes in key order, long
// attribute lists wrapped. Texts and values are escaped, so any text reads back unchanged.
#include "vek/XNode.h"

#include "vek/FileTools.h"
#include "vek/XMem.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QSaveFile>

#include <cstring>
#include <utility>

namespace vek {

namespace {

const QString KEY_POINTER = QStringLiteral("_pointer");

// When the keys and values written on one line pass this many characters, the next attribute
// starts a new line.
constexpr int WRAP_ATTRIBUTES_AFTER = 140;

QString escapeXml(const QString& text) {
    int i = 0;
    const int n = text.size();
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            break;
        }
    }
    if (i == n) return text;
    QString out = text.left(i);
    out.reserve(n + 16);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// A comment cannot hold "--": the first "-->" would end it and the rest would be read as markup.
QString commentSafe(QString text) {
    while (text.contains(QLatin1String("--")))
        text.replace(QLatin1String("--"), QLatin1String("- -"));
    if (text.endsWith(QLatin1Char('-'))) text += QLatin1Char(' ');
    return text;
}

}  // namespace

void XNode::appendToStream(XStringStream& stream, const XNode* node, int indentation) {
    if (node == nullptr) {
        logErrorF("XNode::appendToStream, node == nullptr");
        return;
    }
    const QString blanks = xspace(indentation);
    stream << blanks << '<' << node->type_;

    // The user pointer is an address of this process: it never reaches a file.
    std::vector<std::pair<QString, QString>> attributes;
    for (const QString& key : node->keys()) {
        if (key != KEY_POINTER) attributes.emplace_back(key, node->getString(key, QString()));
    }
    if (!attributes.empty()) {
        stream << ' ';
        int sum = 0;
        for (size_t i = 0; i < attributes.size(); ++i) {
            const auto& [key, value] = attributes[i];
            stream << key << "=\"" << escapeXml(value) << "\" ";
            sum += key.size() + value.size();
            if (sum > WRAP_ATTRIBUTES_AFTER && i + 1 < attributes.size()) {
                stream << '\n' << xspace(indentation + 8);
                sum = 0;
            }
        }
    }

    if (!node->children_.empty()) {
        stream << ">\n";
        if (!node->text_.isEmpty()) stream << escapeXml(node->text_);
        for (const XNode* child : node->children_) appendToStream(stream, child, indentation + 4);
        stream << blanks << "</" << node->type_ << ">\n";
    } else if (!node->text_.isEmpty()) {
        stream << '>' << escapeXml(node->text_) << "</" << node->type_ << ">\n";
    } else if (attributes.empty() && atomicWriteFullEmptyTags) {
        stream << "></" << node->type_ << ">\n";
    } else {
        stream << "/>\n";
    }
}

QString XNode::allAsString(unsigned int indentation) const {
    QString text;
    {
        XStringStream stream(text);
        appendToStream(stream, this, int(indentation));
        stream.flush();
    }
    return text;
}

QString XNode::saveNodeToString(const XNode* node) {
    if (node == nullptr) {
        logErrorF("XNode::saveNodeToString, node == nullptr");
        return QString();
    }
    return node->allAsString(0);
}

void XNode::saveNodeToQByteArray(const XNode* node, QByteArray& bytes) {
    bytes.append(saveNodeToString(node).toLatin1());
}

void XNode::saveNodeToXMem(const XNode* node, XMem& block, unsigned int size) {
    const QString text = saveNodeToString(node);
    if (size != 0 && unsigned(text.size()) < size) {
        const QByteArray latin1 = text.toLatin1();
        block.reAlloc(size, 0);
        std::memcpy(block.mem(), latin1.constData(), size_t(latin1.size()));
        return;
    }
    block.setString(text);
}

bool XNode::saveNodeToXml(const QString& path, const QString& comment) const {
    if (atomicFlagDebug) logDebugF("XNode::saveNodeToXml, path '$'", path);
    if (!mkDirPath(path, false)) {
        logErrorF("XNode::saveNodeToXml, cannot mkDirPath path for file '$'", path);
        return false;
    }
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    if (!comment.isEmpty()) {
        text += QStringLiteral("<!--\n") + commentSafe(comment) + QStringLiteral("\n-->\n\n");
    }
    text += allAsString(0);
    const QByteArray bytes = text.toUtf8();

    // A temporary file renamed over the old one: a failed write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logErrorF("XNode::saveNodeToXml, cannot write file '$'", path);
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        logErrorF("XNode::saveNodeToXml, cannot write file '$', $", path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace vek
