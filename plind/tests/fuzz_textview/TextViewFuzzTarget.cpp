// Any bytes as a text file with a few marks: indexed at a row width taken from the input,
// every row decoded, its marks painted into a small image, and the byte/character
// conversions and position lookups run on it. Must never crash or read out of bounds.
#include "vek/XLineInfo.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/plind/viewText/RendererText.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "textview_fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

std::uint16_t take16(const std::uint8_t*& p) {
    const std::uint16_t v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    // Header: row width, mark count, then per mark start, length and flags (5 bytes).
    if (size < 2) return 0;
    const std::uint8_t* p = data;
    const unsigned int width = 2u + (p[0] % 64u) * 3u;
    const unsigned int markCount = p[1] % 8u;
    p += 2;
    const std::uint8_t* end = data + size;
    if (static_cast<std::size_t>(end - p) < markCount * 5u) return 0;
    vek::find::XRamLayer layer;
    for (unsigned int i = 0; i < markCount; ++i) {
        vek::find::XRam m;
        m.start = static_cast<qint32>(take16(p)) - 8;
        m.end = m.start + static_cast<qint32>(take16(p) % 512u);
        const std::uint8_t flags = *p++;
        m.active = (flags & 1u) != 0;
        m.category = (flags & 2u) != 0 ? vek::find::XRam::LINE : vek::find::XRam::SEARCH_RESULT;
        m.color = 0xff000000u | (flags * 0x010101u);
        layer.add_mark(m);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(p), static_cast<int>(end - p));
    std::unique_ptr<vek::viewText::XTextViewModel_File> model(
        vek::viewText::XTextViewModel_File::fromBytes(bytes));
    if (!model->reset(width)) std::abort();

    vek::viewText::RendererText renderer;
    renderer.setStringListModel(model.get());
    renderer.setMarkIndexThreshold(static_cast<int>(data[0] % 3u));
    QImage image(48, 12, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    const QFont font = painter.font();
    const int rows = model->rowCount();
    int paragraphFirst = 0;
    for (int row = 0; row < rows && row < 2000; ++row) {
        const QString text = model->stringAtRow(row);
        const vek::XLineInfo& info = model->lineInfoAt(static_cast<unsigned int>(row));
        renderer.draw_row_layers(&painter, QRect(0, 0, 48, 12), text, info, row % 5, layer);
        for (int i = 0; i <= text.size(); ++i) {
            vek::XLineInfo::get_UTF8_Bytes_CountFromString(text, 0, static_cast<unsigned int>(i));
            vek::XLineInfo::get_UTF8_Chars_CountFromBytes(text, static_cast<unsigned int>(i));
        }
        vek::viewText::XLinesMetric::indexFromString(text, font, row % 60);
        vek::viewText::XLinesMetric::getWordAt(text, row % 7);
        // Joining a paragraph costs its whole length; the view joins one per mouse move, so
        // per paragraph only its first rows, its last row and rows at powers of two are joined.
        if (row == 0 ||
            model->lineInfoAt(static_cast<unsigned int>(row - 1)).lineNumber != info.lineNumber)
            paragraphFirst = row;
        const int inParagraph = row - paragraphFirst;
        const bool lastInParagraph =
            row + 1 >= rows ||
            model->lineInfoAt(static_cast<unsigned int>(row + 1)).lineNumber != info.lineNumber;
        if (inParagraph < 3 || lastInParagraph || (inParagraph & (inParagraph - 1)) == 0) {
            int index = row % 3;
            const QString para = model->paragraphAtRow(row, info, index);
            vek::viewText::XLinesMetric::getSentenceAt(para, index);
        }
        const unsigned int pos = static_cast<unsigned int>(info.posMemory) + (row % 4u);
        const int found = model->logicalRow(pos);
        if (found >= 0 && !model->lineInfoAt(static_cast<unsigned int>(found)).isInRange(pos))
            std::abort();
    }
    for (const vek::find::XRam& m : layer) {
        if (m.start >= 0 && m.end > m.start)
            model->midString(static_cast<unsigned>(m.start), static_cast<unsigned>(m.end));
    }
    return 0;
}
