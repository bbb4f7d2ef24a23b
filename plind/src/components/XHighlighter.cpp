/*
 * Attaches a highlighter to a document, which as its parent also deletes it; destruction is
 * logged.
 */
#include "vek/plind/XHighlighter.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XHighlighter::XHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

XHighlighter::~XHighlighter() { logDebugF("XHighlighter::~XHighlighter"); }

}  // namespace vek
