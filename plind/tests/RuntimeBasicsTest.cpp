// The library's one-time initialisation and the argument record of the short runtime entry.
#include "ChildProcess.h"
#include "QtPrint.h"

#include "vek/XErrorMap.h"
#include "vek/plind/TraditionalArgs.h"
#include "vek/plind/XLibPlind.h"

#include <gtest/gtest.h>

namespace {

class Args : public vek::TraditionalArgs {
public:
    Args() = default;
    explicit Args(std::initializer_list<const char*> words) {
        std::vector<const char*> v(words);
        setArguments(int(v.size()), v.data());
    }
    bool prepare() override { return true; }
};

}  // namespace

TEST(XLibPlindTest, RegistersItsErrorTextOnce) {
    vek::XLibPlind::iniLibrary(0, nullptr, nullptr);
    EXPECT_TRUE(vek::XLibPlind::flagInitialized);
    EXPECT_EQ(vek::XErrorMap::getError(vek::VEK_ERROR_PLIND_KERNEL_NOT_RUNNING),
              QStringLiteral("KernelGUI not running"));
    const unsigned int size = vek::XErrorMap::size();
    vek::XLibPlind::iniLibrary(0, nullptr, nullptr);
    EXPECT_EQ(vek::XErrorMap::size(), size);
}

TEST(TraditionalArgsTest, CopiesOwnTheirVector) {
    auto* original = new Args({"trovex", "--cfg", "/tmp/a b.xml"});
    original->setValid(false);
    Args copy(*original);
    Args assigned({"x"});
    assigned = *original;
    delete original;  // the copies keep their own strings (the sanitizers watch)
    ASSERT_EQ(copy.argc, 3);
    EXPECT_STREQ(copy.argv[2], "/tmp/a b.xml");
    EXPECT_EQ(copy.argv[3], nullptr);
    EXPECT_FALSE(copy.isValid());
    ASSERT_EQ(assigned.argc, 3);
    EXPECT_STREQ(assigned.argv[0], "trovex");
    const auto& self = assigned;
    assigned = self;  // a self-assignment keeps the strings
    EXPECT_STREQ(assigned.argv[1], "--cfg");
}

VEK_TEST_CHILD(traditionalArgsShow) {
    Args empty;
    empty.show();
    Args some({"prog", "x y"});
    some.setValid(false);
    some.show();
    return 0;
}

TEST(TraditionalArgsTest, ShowPrintsTheRecord) {
    const vektest::ChildResult r = vektest::runChild("traditionalArgsShow");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("TraditionalArgs, valid:true, argc:0\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("TraditionalArgs, valid:false, argc:2\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("    [0]: 'prog'\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("    [1]: 'x y'\n")));
    EXPECT_EQ(out.count(QStringLiteral("    [")), 2);
}
