#pragma once
// The rich-text editor whose text owners read as lines joined by line feeds; reports the
// Return key with that text and shows HTML files.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QTextEdit>

#include <functional>
#include <vector>

namespace vek {

class VEK_PLIND_EXPORT XTextEdit : public QTextEdit,
                                   public XEventPropagation<XTextEdit>,
                                   public StringSetter<XTextEdit> {
    Q_OBJECT
public:
    // A text that looks like HTML is shown as HTML.
    explicit XTextEdit(const QString& text = QString(), const QString& toolTip = QString());
    ~XTextEdit() override;

    QString text() const { return getLineFeedLines(); }
    std::vector<QString> getLines() const;
    // The block texts with one line feed between two of them.
    QString getLineFeedLines() const;
    // Both replace the text by its plain lines plus the addition: formatting is lost.
    void appendChar(QChar c);
    void appendString(const QString& text);
    // False, text kept, when the file is missing, unreadable or empty.
    bool set_HTML_FromFile(const QString& path);

    // The text before the new line, on Return (not the keypad's Enter).
    XEventListener<std::function<void(const QString&)>> listenerReturnText;

protected:
    bool updateInGuiThread();
    bool event(QEvent* event) override;
};

}  // namespace vek
