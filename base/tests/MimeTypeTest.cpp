/*
 * Checks how XMimeType values are made from extensions, file names and text, and how they are
 * compared, printed, copied and moved. The makers fall back to application/octet-stream for
 * unknown extensions, while text is split into type, subtype and parameters without a check
 * against a table. A url can travel with a value but takes no part in equality. Case matters in
 * some tests and not in others, so each predicate has to be looked at by itself. The last test
 * uses an object shared by the whole process.
 */
#include "vek/XMimeType.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>

#include <utility>

using vek::XMimeType;

TEST(MimeType, FromFileExtension) {
    const struct {
        const char* extension;
        const char* type;
    } cases[] = {
        {".JPG", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"ico", "image/x-icon"},
        {"SVG", "image/svg+xml"},
        {"mgp", "video/mpeg"},
        {"mpg", "application/octet-stream"},  // not in the table
        {"qt", "video/quicktime"},
        {"mp3", "audio/mpeg"},
        {"jam", "audio/x-jam"},
        {"shtml", "text/html"},
        {"c#", "text/plain"},
        {"hpp", "text/plain"},
        {"sgml", "text/x-sgml"},
        {"..jpg", "application/octet-stream"},  // only one dot is removed
        {"", "application/octet-stream"},
    };
    // One leading dot is removed and case is ignored, so .JPG is found as jpg. What the table does
    // not know becomes the default type, never an empty one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const XMimeType m = XMimeType::fromFileExtension(QString::fromUtf8(c.extension));
        EXPECT_EQ(m.type() + QLatin1Char('/') + m.subType(), QString::fromUtf8(c.type));
        // An extension alone names no file, so no url is set.
        EXPECT_FALSE(m.hasURL());
    }
}

TEST(MimeType, FromFile) {
    const struct {
        const char* path;
        const char* type;
        const char* url;
    } cases[] = {
        {"photo.PNG", "image/png", "photo.PNG"},
        {"/data/archive.tar.gz", "application/octet-stream", "/data/archive.tar.gz"},
        {"README", "application/octet-stream", ""},
        {"", "application/octet-stream", ""},
    };
    // The url is kept even when the type is unknown, as the archive row shows. Without a dot in
    // the name, or with an empty name, the default comes back with no url.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const XMimeType m = XMimeType::fromFile(QString::fromUtf8(c.path));
        EXPECT_EQ(m.type() + QLatin1Char('/') + m.subType(), QString::fromUtf8(c.type));
        EXPECT_EQ(m.url(), QString::fromUtf8(c.url));
    }
    // The QFileInfo form stores only the file name as url, whereas the string form keeps the whole
    // path it was given.
    const XMimeType fromInfo = XMimeType::fromFile(QFileInfo(QStringLiteral("/some/folder/a.gif")));
    EXPECT_TRUE(fromInfo.isSubType_gif());
    EXPECT_EQ(fromInfo.url(), QStringLiteral("a.gif"));
}

TEST(MimeType, FromString) {
    const struct {
        const char* text;
        const char* type;
        const char* subType;
        QStringList parameters;
    } cases[] = {
        {"text/html; charset=utf-8", "text", "html", {"charset=utf-8"}},
        {"text", "text", "", {}},
        {"//", "", "", {}},
        {"/png", "png", "", {}},  // empty pieces are dropped
        {"image//png", "image", "png", {}},
        {" image / png ", " image ", "png", {}},  // only the second piece is trimmed
        {"text/html ;a=b", "text", "html ", {"a=b"}},
        {"text/plain;q=\"0.5\";format=flowed", "text", "plain", {"format=flowed", "q=0.5"}},
        {"a/b/c", "a", "b", {}},
        {"", "", "", {}},
    };
    // Text that is empty or holds only slashes gives an empty type here, not the default that a
    // failed extension lookup gives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const XMimeType m = XMimeType::fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(m.type(), QString::fromUtf8(c.type));
        EXPECT_EQ(m.subType(), QString::fromUtf8(c.subType));
        QStringList params;
        // The record is held in a local so that the reference to its map stays valid through the
        // loop.
        const vek::XRecord record = m.parameter();  // a copy on a constant type
        const auto& map = record.getAttributes();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            params << it.key() + QLatin1Char('=') + it.value();
        // Parameters come out in key order, not in the order of the text: q stands before format
        // in the input but after it here. Quotes around a value are removed.
        EXPECT_EQ(params, c.parameters);
        EXPECT_FALSE(m.hasURL());
    }
}

TEST(MimeType, ReverseTableAndImageTests) {
    const struct {
        XMimeType type;
        QStringList extensions;
        bool qtImage;
    } cases[] = {
        {XMimeType(QStringLiteral("image"), QStringLiteral("jpeg")), {"jpg", "jpeg"}, true},
        {XMimeType(QStringLiteral("image"), QStringLiteral("png")), {"png"}, true},
        {XMimeType(QStringLiteral("image"), QStringLiteral("bmp")), {"bmp"}, true},
        {XMimeType(QStringLiteral("image"), QStringLiteral("x-icon")), {"ico"}, false},
        {XMimeType(QStringLiteral("image"), QStringLiteral("svg+xml")), {"svg"}, false},
        {XMimeType(QStringLiteral("IMAGE"), QStringLiteral("PNG")), {}, false},
        {XMimeType(QStringLiteral("text"), QStringLiteral("html")),
         {"html", "htm", "shtml"},
         false},
        {XMimeType(QStringLiteral("audio"), QStringLiteral("x-jam")), {}, false},
        {XMimeType(QStringLiteral("text"), QStringLiteral("jam")), {"jam"}, false},
        {XMimeType::mtDefault, {}, false},
        {XMimeType(QStringLiteral("image"), QString()), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.type.type() + QLatin1Char('/') + c.type.subType()).toStdString());
        // The reverse lookup compares exactly, so IMAGE/PNG has no extensions although image/png
        // has one. The order of the list matters, because its first entry is the preferred
        // extension.
        EXPECT_EQ(c.type.getFileExtensions(), c.extensions);
        // For an empty list value(0) gives an empty string, which is also what getFileExtension
        // returns when nothing is known.
        EXPECT_EQ(c.type.getFileExtension(), c.extensions.value(0));
        EXPECT_EQ(c.type.isQtImage(), c.qtImage);
    }
    const XMimeType upper(QStringLiteral("IMAGE"), QStringLiteral("PNG"));
    // isImage and isSubType_png ignore case, but isType and isMime do not. The same value can thus
    // pass one test and fail the other.
    EXPECT_TRUE(upper.isImage());
    EXPECT_TRUE(upper.isSubType_png());
    EXPECT_FALSE(upper.isType(QStringLiteral("image")));
    EXPECT_FALSE(upper.isMime(QStringLiteral("IMAGE/PNG")));
}

TEST(MimeType, TypeTests) {
    const XMimeType mp3(QStringLiteral("Audio"), QStringLiteral("MPEG"));
    EXPECT_TRUE(mp3.isAudio());
    // MP3 is recognised as audio/mpeg, in any case; the subtype mpeg alone would not tell it from
    // video.
    EXPECT_TRUE(mp3.isAudioMP3());
    EXPECT_TRUE(mp3.isSubType_mpeg());
    EXPECT_FALSE(mp3.isVideo());

    EXPECT_TRUE(XMimeType::mtDefault.isDefault());
    // For the default type only the main type may differ in case; the subtype must match exactly.
    EXPECT_TRUE(
        XMimeType(QStringLiteral("APPLICATION"), QStringLiteral("octet-stream")).isDefault());
    EXPECT_FALSE(
        XMimeType(QStringLiteral("application"), QStringLiteral("Octet-Stream")).isDefault());

    XMimeType vekMime = XMimeType::fromFile(QStringLiteral("a.txt"));
    // Type and subtype are replaced while the url of the text file remains.
    vekMime.setVekMime();
    EXPECT_TRUE(vekMime.isVekMime());
    EXPECT_TRUE(vekMime.isSubType_xvek());
    EXPECT_EQ(vekMime.url(), QStringLiteral("a.txt"));
    // Unlike isDefault, this test also wants the main type in exact case.
    EXPECT_FALSE(XMimeType(QStringLiteral("Application"), QStringLiteral("x-vek")).isVekMime());
    EXPECT_TRUE(XMimeType(QStringLiteral("multipart"), QStringLiteral("mixed")).isMultipart());
    EXPECT_TRUE(XMimeType(QStringLiteral("Text"), QStringLiteral("plain")).isText());
    EXPECT_TRUE(XMimeType(QStringLiteral("video"), QStringLiteral("MP4")).isSubType_mp4());
}

TEST(MimeType, ValueBehaviourAndText) {
    XMimeType a = XMimeType::fromString(QStringLiteral("image/png; x=1"));
    XMimeType b(QStringLiteral("image"), QStringLiteral("png"));
    b.setURL(QStringLiteral("a.png"));
    EXPECT_TRUE(a == b);  // parameters and url do not count
    EXPECT_FALSE(a != b);
    EXPECT_NE(a, XMimeType(QStringLiteral("image"), QStringLiteral("PNG")));

    // The printed form is type/subtype, then ;key="value" for each parameter, then the url in
    // braces after a blank.
    EXPECT_EQ(b.toString(), QStringLiteral("image/png {a.png}"));
    EXPECT_EQ(a.toString(), QStringLiteral("image/png;x=\"1\""));
    XMimeType c = XMimeType::fromString(QStringLiteral("text/plain; b=2; a=x y"));
    c.setURL(QStringLiteral("u"));
    EXPECT_EQ(c.toString(), QStringLiteral("text/plain;a=\"x y\";b=\"2\" {u}"));
    XMimeType noType;
    noType.setURL(QStringLiteral("a.png"));
    // Without a type nothing is printed, not even the url that is set.
    EXPECT_EQ(noType.toString(), QString());

    EXPECT_TRUE(a.hasParameter());
    a.setFileExtension(QStringLiteral("png"));
    // The extension is kept as an ordinary parameter under exactly this key, so the lookup has to
    // spell it the same way.
    EXPECT_EQ(a.parameter().getString(QStringLiteral("fileExension"), QString()),
              QStringLiteral("png"));

    // Only type and subtype are looked at here; with the type gone the text is empty in spite of
    // the url.
    b.clear();  // the url stays
    EXPECT_FALSE(b.hasType());
    EXPECT_FALSE(b.hasSubType());
    EXPECT_TRUE(b.hasURL());
    EXPECT_EQ(b.toString(), QString());

    // Move construction leaves the source without type, url and parameters. Move assignment below
    // behaves differently: the two objects trade contents, so right ends up with the old text/css
    // of left.
    XMimeType moved(std::move(c));
    EXPECT_EQ(moved.toString(), QStringLiteral("text/plain;a=\"x y\";b=\"2\" {u}"));
    EXPECT_FALSE(c.hasType());       // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(c.hasURL());        // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(c.hasParameter());  // NOLINT(bugprone-use-after-move)

    XMimeType left(QStringLiteral("text"), QStringLiteral("css"));
    XMimeType right(QStringLiteral("image"), QStringLiteral("gif"));
    right.setURL(QStringLiteral("r"));
    left = std::move(right);  // exchanged
    EXPECT_EQ(left.toString(), QStringLiteral("image/gif {r}"));
    EXPECT_EQ(right.toString(), QStringLiteral("text/css"));  // NOLINT(bugprone-use-after-move)

    // Every failed lookup is a copy of the default, not the default itself.
    XMimeType copy = XMimeType::fromFileExtension(QStringLiteral("none"));
    copy.setVekMime();
    EXPECT_TRUE(XMimeType::mtDefault.isDefault());
}

TEST(MimeType, ProcessWideEntryOfTheMap) {
    vek::XMimeType& one = vek::XMimeTypeMap::get();
    EXPECT_FALSE(one.hasType());
    // This object lives as long as the process and nothing resets the url, so later users see it.
    // Only the url is changed, which keeps the check for no type valid if the test runs again.
    one.setURL(QStringLiteral("shared"));
    EXPECT_EQ(&vek::XMimeTypeMap::get(), &one);
    EXPECT_EQ(vek::XMimeTypeMap::get().url(), QStringLiteral("shared"));
    // Only shows that the map can be copied, assigned and moved; there is nothing to compare
    // afterwards.
    vek::XMimeTypeMap map;
    vek::XMimeTypeMap copy(map);
    copy = map;
    copy = std::move(map);
}
