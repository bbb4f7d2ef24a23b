#pragma once
// Base of syntax highlighters with switches for case and whole words.
#include "vek/plind/PlindExport.h"

#include <QSyntaxHighlighter>

namespace vek {

class VEK_PLIND_EXPORT XHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit XHighlighter(QTextDocument* document);
    ~XHighlighter() override;

    virtual bool init() { return true; }
    // Highlights the whole document again.
    virtual void update() { rehighlight(); }
    virtual void clear() {}
    // What the concrete highlighter looks for.
    virtual void setPattern(const QString& pattern) = 0;
    virtual void setIgnoreCase(bool) {}
    virtual bool isIgnoreCase() const { return true; }
    virtual void setWholeWord(bool) {}
    virtual bool isWholeWord() const { return true; }
};

}  // namespace vek
