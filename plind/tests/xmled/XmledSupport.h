#pragma once
// Shared pieces of the editing-surface tests: descriptions parsed with the schema factory and
// log checks by level, text and indentation.
#include "CaptureAppender.h"
#include "vek/XGenericTypes.h"
#include "vek/XNode.h"

#include <QString>

#include <memory>

namespace xmledtest {

// A description or schema document, its Attr, Child and XGenericTypes tags made by the
// schema factory.
inline std::unique_ptr<vek::XNode> parseSchema(const QString& xml) {
    const vek::XGenericTypeCreator creator;
    return std::unique_ptr<vek::XNode>(vek::XNode::parseString(xml, &creator));
}

inline std::unique_ptr<vek::XNode> parse(const QString& xml) {
    return std::unique_ptr<vek::XNode>(vek::XNode::parseString(xml));
}

// Lines of the level whose text contains the text; with space >= 0 also of that indentation.
inline int lines(vektest::CaptureLogger& log, unsigned level, const QString& text, int space = -1) {
    log.flush();
    int n = 0;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.level == level && line.text.contains(text) &&
            (space < 0 || int(line.space) == space))
            ++n;
    }
    return n;
}

// The number of lines logged so far (after a flush): a mark for linesSince.
inline int mark(vektest::CaptureLogger& log) {
    log.flush();
    return log->texts().size();
}

// The lines logged after the mark, apart from the flush markers.
inline QStringList linesSince(vektest::CaptureLogger& log, int from) {
    log.flush();
    QStringList out;
    const QStringList texts = log->texts();
    for (int i = from; i < texts.size(); ++i) {
        if (!texts[i].startsWith(QStringLiteral("-- flush "))) out << texts[i];
    }
    return out;
}

}  // namespace xmledtest
