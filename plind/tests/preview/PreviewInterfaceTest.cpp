// The plug-in interface of the previews: choosing by extension, the extension list, the
// category bits and the shared open counter that never goes below 0.
#include "vek/plind/Preview.h"

#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The least a concrete preview needs; counts opens and closes like the text preview.
class ProbePreview : public vek::Preview {
public:
    // Fills the extension list of the base class, which can_handle_file then searches. An empty
    // list gives a preview without extensions.
    ProbePreview(std::initializer_list<const char*> extensions, unsigned int category)
        : categoryBits(category) {
        for (const char* e : extensions) fileExtensions.insert(QString::fromLatin1(e));
    }
    bool open_file(const QFileInfo& file) override {
        // Counts each call, even for the same file, and reads nothing, so a test can use names of
        // files that do not exist.
        count_open();
        shown = file;
        return true;
    }
    // Counts down without asking whether a file is open, which lets the tests close more often
    // than they opened.
    void close_preview() override { count_close(); }
    QWidget* widget_preview() override { return label.get(); }
    unsigned int get_category() const override { return categoryBits; }
    // The label is made here and not in the constructor, so the state without a widget can be
    // tested first.
    void ini() override { label = std::make_unique<QLabel>(QStringLiteral("probe")); }
    QFileInfo file_info() override { return shown; }
    QString type() override { return QStringLiteral("ProbePreview"); }
    QString author() override { return QStringLiteral("tests"); }
    QString toString() override { return type(); }

private:
    unsigned int categoryBits;
    QFileInfo shown;
    std::unique_ptr<QLabel> label;
};

TEST(PreviewInterface, ChoosesByLastSuffixIgnoringCase) {
    ProbePreview p({"txt"}, 4);
    const struct {
        const char* name;
        bool handled;
    } cases[] = {
        {"/tmp/NOTES.TXT", true},    {"/tmp/a.b.txt", true},   {"/tmp/README", false},
        {"/tmp/txtnotes.md", false}, {"/tmp/a.txt.md", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.can_handle_file(QFileInfo(QString::fromLatin1(c.name))), c.handled) << c.name;
    }
    // A file without a suffix only when the empty extension is listed.
    ProbePreview bare({"", "md"}, 4);
    EXPECT_TRUE(bare.can_handle_file(QFileInfo(QStringLiteral("/tmp/README"))));
    EXPECT_FALSE(bare.can_handle_file(QFileInfo(QStringLiteral("/tmp/a.txt"))));
}

TEST(PreviewInterface, ExtensionListAndDefaults) {
    ProbePreview none({}, 0);
    EXPECT_EQ(none.file_extentions_as_string(), QString());
    ProbePreview one({"h"}, 0);
    // Each extension is followed by a comma, the last one too, so a single one gives "h,".
    EXPECT_EQ(one.file_extentions_as_string(), QStringLiteral("h,"));
    EXPECT_EQ(one.get_file_extensions().size(), 1u);
    // Before ini there is no widget: zero size, not visible; the base name and mem file.
    EXPECT_EQ(one.current_size(), QSize(0, 0));
    EXPECT_FALSE(one.is_visible());
    EXPECT_EQ(one.name(), QStringLiteral("Preview"));
    EXPECT_TRUE(one.is_name(QStringLiteral("Preview")));
    EXPECT_EQ(one.fileOpener_parent(), nullptr);
    one.ini();
    one.widget_preview()->resize(120, 30);
    EXPECT_EQ(one.current_size(), QSize(120, 30));
    one.widget_preview()->show();
    EXPECT_TRUE(one.is_visible());
}

TEST(PreviewInterface, CategoryBits) {
    // Each kind has its own bit: 2 is hex, 4 text, 8 xml, 16 image, 32 directory and 0x10000 user
    // defined. So 14 is 2 + 4 + 8 and answers yes to the first three.
    const struct {
        unsigned int bits;
        bool hex, text, xml, image, dir, user;
    } cases[] = {
        {6, true, true, false, false, false, false},
        {2, true, false, false, false, false, false},
        {14, true, true, true, false, false, false},
        {16, false, false, false, true, false, false},
        {32, false, false, false, false, true, false},
        {0x10000, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        ProbePreview p({}, c.bits);
        EXPECT_EQ(p.is_hex(), c.hex) << c.bits;
        EXPECT_EQ(p.is_text(), c.text) << c.bits;
        EXPECT_EQ(p.is_xml(), c.xml) << c.bits;
        EXPECT_EQ(p.is_image(), c.image) << c.bits;
        EXPECT_EQ(p.is_dir(), c.dir) << c.bits;
        EXPECT_EQ(p.is_user_defined(), c.user) << c.bits;
    }
}

TEST(PreviewInterface, OpenCounterIsSharedAndNeverNegative) {
    QTemporaryDir dir;
    const QString x = dir.filePath(QStringLiteral("x.txt"));
    const QString y = dir.filePath(QStringLiteral("y.txt"));
    for (const QString& path : {x, y}) {
        QFile f(path);
        // Opening for writing creates the empty file, and f closes it at the end of each round.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The counter belongs to the whole program and earlier tests may have changed it, so the
    // checks are relative to this value.
    const int before = vek::Preview::open_counter();
    ProbePreview a({"txt"}, 4);
    ProbePreview b({"txt"}, 2);
    a.open_file(QFileInfo(x));
    b.open_file(QFileInfo(y));
    EXPECT_EQ(vek::Preview::open_counter(), before + 2);
    EXPECT_TRUE(a.is_file(QFileInfo(x)));
    EXPECT_FALSE(a.is_file(QFileInfo(y)));
    a.close_preview();
    b.close_preview();
    // A second close of the same preview still counts: two opens and three closes leave one less
    // than at the start, or 0 if it started there.
    a.close_preview();
    EXPECT_EQ(vek::Preview::open_counter(), before > 0 ? before - 1 : 0);
    // At most before - 1 is left here, so before + 2 closes go past zero: from 2 with before = 3,
    // five closes reach 0 after two, and the other three must leave it there.
    for (int i = 0; i < before + 2; ++i) b.close_preview();
    EXPECT_EQ(vek::Preview::open_counter(), 0);
}

}  // namespace
