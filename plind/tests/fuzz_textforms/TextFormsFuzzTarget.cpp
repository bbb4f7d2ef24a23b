// Any text into every reader of the editors' values: the text-form readers, the string
// setters of one panel per value type, the line editors' own reading, the name rule and the
// combo entries. Texts come from description and values files, so none may crash.
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorCombo.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQFont.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/EditorString64.h"
#include "vek/plind/EditorStringEnum.h"
#include "vek/plind/TextForms.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Builds the one QApplication on the first call and returns the same object afterwards.
// QApplication keeps references to argc and argv, so these are static and outlive the call.
QApplication& application() {
    static int argc = 1;
    static char name[] = "textforms_fuzz";
    static char* argv[] = {name, nullptr};
    // Must come before the constructor, which picks the platform plugin. Offscreen needs no
    // display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Starts from a fresh value and ignores the result: a refusal is as good as a success here, only a
// crash counts.
template <class T>
void readAs(const QString& text) {
    T value{};
    vek::parseType(text, value);
}

// One set of editors serves all inputs, so what one text leaves behind is the starting state for
// the next.
struct Panels {
    std::vector<std::unique_ptr<vek::AbstractEditor>> all;
    // Held apart from the list because it is replaced when it has grown too large, while the
    // panels stay for the whole run.
    std::unique_ptr<vek::EditorCombo> combo = std::make_unique<vek::EditorCombo>();

    template <class E>
    void make() {
        all.push_back(std::make_unique<E>());
    }

    Panels() {
        make<vek::TypeEditor<short>>();
        make<vek::TypeEditor<unsigned short>>();
        make<vek::TypeEditor<int>>();
        make<vek::TypeEditor<unsigned int>>();
        make<vek::TypeEditor<long long>>();
        make<vek::TypeEditor<unsigned long long>>();
        make<vek::TypeEditor<float>>();
        make<vek::TypeEditor<double>>();
        make<vek::TypeEditor<QString>>();
        make<vek::TypeEditor<QMargins>>();
        make<vek::TypeEditor<QPoint>>();
        make<vek::TypeEditor<QPointF>>();
        make<vek::TypeEditor<QRect>>();
        make<vek::TypeEditor<QRectF>>();
        make<vek::TypeEditor<QSize>>();
        make<vek::TypeEditor<QSizeF>>();
        make<vek::TypeEditor<vek::Vector2>>();
        make<vek::TypeEditor<vek::Vector3>>();
        make<vek::TypeEditor<vek::Vector4>>();
        make<vek::TypeEditor<vek::GuiArray<int>>>();
        make<vek::TypeEditor<vek::GuiArray<unsigned int>>>();
        make<vek::TypeEditor<vek::GuiArray<long long>>>();
        make<vek::TypeEditor<vek::GuiArray<unsigned long long>>>();
        make<vek::TypeEditor<vek::GuiArray<float>>>();
        make<vek::TypeEditor<vek::GuiArray<double>>>();
        make<vek::EditorBool>();
        make<vek::EditorQColor>();
        make<vek::EditorQFont>();
        make<vek::EditorQTimeZone>();
        make<vek::EditorString64>();
        make<vek::EditorStringEnum>();
        // Index 8 is the ninth make call, TypeEditor<QString>; a panel added above that call would
        // shift the name to another editor.
        all[8]->setObjectName(QStringLiteral("name"));  // the text editor applies the name rule
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    // Built on the first input only, and after application(), since Qt widgets need a QApplication
    // to exist.
    static Panels panels;
    // The length is passed because the input has no closing zero; bytes that are not valid UTF-8
    // become replacement characters.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    readAs<QMargins>(text);
    readAs<QPoint>(text);
    readAs<QPointF>(text);
    readAs<QRect>(text);
    readAs<QRectF>(text);
    readAs<QSize>(text);
    readAs<QSizeF>(text);
    readAs<vek::Vector2>(text);
    readAs<vek::Vector3>(text);
    readAs<vek::Vector4>(text);
    readAs<QFont>(text);
    readAs<vek::GuiArray<int>>(text);
    readAs<vek::GuiArray<unsigned int>>(text);
    readAs<vek::GuiArray<long long>>(text);
    readAs<vek::GuiArray<unsigned long long>>(text);
    readAs<vek::GuiArray<float>>(text);
    readAs<vek::GuiArray<double>>(text);

    for (const auto& panel : panels.all) {
        panel->setStringMin(text);
        panel->setStringMax(text);
        // Comes after both limit setters, so the current value is set once they have already seen
        // the same text.
        panel->setStringCurrent(text);
        // Puts the raw text over whatever the setters left in the line, so parseField reads the
        // input itself. Panels may have no line editor, hence the null check.
        if (vek::XLineEdit* line = panel->getLineEditor()) line->setText(text);
        panel->parseField();
        // The three writers run on whatever state the parsing left; their results are dropped.
        panel->valueCurrentAsString();
        panel->valueCurrentAsXMLString();
        panel->toString();
        panel->parseStringGeneral(text, true);
    }
    // The combo box only grows: start from an empty one now and then.
    if (panels.combo->combo->count() > 200) panels.combo = std::make_unique<vek::EditorCombo>();
    // The count is checked before this call, so one text may take the box past 200 entries; the
    // next input then starts with a new combo.
    panels.combo->buildByString(text);
    return 0;
}
