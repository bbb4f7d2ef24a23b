// The built program on the contexts that open one program window by itself: their results
// for missing keys, missing files and bad expressions (no window then), and a run of each
// window ended by the runner's close switch.
#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using trovextest::show;

// One run of the program: the first entry of args names the context and the rest are its keys, so
// args must hold at least one entry. The placeholders are filled in args, expected and absent
// alike.
struct Row {
    const char* name;
    QStringList args;  // "{dir}" is the case's folder, "{text}" a text file in it
    int result;
    QStringList expected;
    QStringList absent;  // "needed " and "appeared" mean a window was shown
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row;
// without it a failure would print the raw bytes of the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class AppWindowContextsRun : public ::testing::TestWithParam<Row> {
protected:
    QTemporaryDir dir;
};

TEST_P(AppWindowContextsRun, ResultAndLines) {
    const Row& row = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString images = dir.filePath(QStringLiteral("images"));
    ASSERT_TRUE(QDir().mkpath(images));
    // The count is tied to the row ThumbsFolder, which expects "ar:3". The pictures get a
    // subfolder of their own, so notes.txt and what the program writes below its home stay out of
    // that folder.
    for (int i = 0; i < 3; ++i) {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(QStringLiteral("%1/p%2.png").arg(images).arg(i)));
    }
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the program reads
        // the text.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("one Vector3 here\n\nnothing\n\nanother Vector3\n");
    }
    // Takes its string by value, since replace works in place and the row must stay unchanged.
    // "{dir}/never-read.xml" becomes the path of a file in the images folder that is not created.
    auto fill = [&](QString s) {
        return s.replace(QStringLiteral("{dir}"), images).replace(QStringLiteral("{text}"), text);
    };
    QStringList args;
    for (const QString& a : row.args) args << fill(a);

    trovextest::ContextRun context(dir.path());
    // Set for refused starts too: a window shown by mistake is still asked to close, and the texts
    // in absent then report it.
    context.closeMs = 2500;
    const vektest::ChildResult r = context.run(args.front(), args.mid(1));
    EXPECT_EQ(r.exitCode, row.result) << show(r);
    const QString out = r.all();
    for (const QString& line : row.expected)
        EXPECT_TRUE(out.contains(fill(line))) << line.toStdString() << "\n" << show(r);
    for (const QString& line : row.absent)
        EXPECT_FALSE(out.contains(fill(line))) << line.toStdString() << "\n" << show(r);
}

const QStringList kNoWindow{QStringLiteral("needed "), QStringLiteral("appeared")};

// Results are 6 for a missing key, 4 for a missing file or a bad expression and 0 for a normal
// end. The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Contexts, AppWindowContextsRun,
    ::testing::Values(
        Row{"PropertiesMissingFile",
            {"winProperties", "--file", "/nonexistent"},
            4,
            {"file <<<", "/nonexistent", ">>> does not exist"},
            kNoWindow},
        Row{"PropertiesNoKey", {"winProperties"}, 6, {"missing --file"}, kNoWindow},
        Row{"PropertiesFile",
            {"winProperties", "--file", "{text}"},
            0,
            {"needed ", " sec for the gui"},
            {}},
        Row{"ViewMissingFile",
            {"winView", "--file", "/nonexistent", "--find", "abc"},
            4,
            {"file <<<", "/nonexistent", ">>> does not exist"},
            kNoWindow + QStringList{"sFind"}},
        Row{"ViewBadExpression",
            {"winView", "--file", "{text}", "--find", "(abc"},
            4,
            {"sFind <<<(abc>>>", "::test_show_WinView, problems with symbols"},
            kNoWindow},
        Row{"ViewNoKey", {"winView"}, 6, {"missing --file"}, kNoWindow},
        Row{"ViewHits",
            {"winView", "--file", "{text}", "--find", "Vector3"},
            0,
            {"sFile <<<{text}>>>", "sFind <<<Vector3>>>", " sec for the gui",
             "WinView::set_file_result"},
            {}},
        Row{"LangNoKey", {"winLang"}, 6, {"--file /tmp/myLang.xml"}, kNoWindow},
        Row{"LangFileNotRead",
            {"winLang", "--file", "{dir}/never-read.xml"},
            0,
            {" sec for the gui"},
            {"never-read.xml does not"}},
        Row{"ThumbsNoKey", {"testThumbs"}, 6, {"--open /data/myData"}, kNoWindow},
        Row{"ThumbsFolder",
            {"testThumbs", "--open", "{dir}"},
            0,
            {"win appeared!", "scroll contents, ar:3", "all scroll contents, ar:"},
            {}},
        Row{"Help", {"misc.showShelp"}, 0, {":/trx/html/index.en.html"}, {"does not exist"}}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

}  // namespace
