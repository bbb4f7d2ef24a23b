// Any bytes as the cache record of a 128 x 128 thumbnail, loaded by the cached thumbnail: it
// ends ready with a picture no larger than the thumbnail, or in the error state with the
// record removed. Must never crash or take memory beyond the record's own limits.
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTools.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Setup {
    Setup() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "thumbrecord_fuzz";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
        source = dir.filePath(QStringLiteral("photo.png"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) std::abort();
        file.close();
        records = dir.filePath(QStringLiteral("cache"));
        if (!QDir().mkpath(records)) std::abort();
        record = records + QLatin1Char('/') + vek::XThumbObject::record_name(source, 128);
    }
    QGuiApplication* app = nullptr;
    QTemporaryDir dir;
    QString source;
    QString records;
    QString record;
};

Setup& setup() {
    static Setup s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    {
        QFile file(s.record);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    vek::XThumb_Image_Cached thumb(s.source, QSize(128, 128), s.records);
    const bool ok = thumb.load();
    if (ok != thumb.is_ready()) std::abort();
    if (ok) {
        const QSize picture = thumb.get_image().size();
        if (picture.width() > 128 || picture.height() > 128 || picture.isEmpty()) std::abort();
        if (!QFileInfo(s.record).isFile()) std::abort();  // a good record stays
    } else {
        if (!thumb.is_error() || QFileInfo::exists(s.record)) std::abort();  // removed
    }
    return 0;
}
