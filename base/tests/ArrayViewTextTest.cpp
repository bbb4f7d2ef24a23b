// The log text of a view of pointers: its size and the addresses, long views cut in the middle.
#include "vek/inline/ArrayView_inline.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace {

// The expected form of one address: lower-case hex padded to at least eight digits; a longer
// address keeps all of its digits. The cast gives the type that the format asks for on every
// platform.
QString hex(const int* p) {
    return QString::asprintf("0x%08llx",
                             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
}

}  // namespace

// The two numbers say how many entries to show at the front and at the back. With 5 and 5, ten
// entries fit without a gap, while twelve leave out cells 5 and 6.
TEST(ArrayViewText, AddressesWithTheMiddleOfLongViewsLeftOut) {
    int cells[12] = {};
    std::vector<const int*> pointers;
    for (int& c : cells) pointers.push_back(&c);
    auto run = [&](std::size_t count, std::size_t lead, std::size_t trail) {
        return vek::ArrayView<const int*>(pointers.data(), count).toString(lead, trail);
    };
    EXPECT_EQ(run(0, 5, 5), "[0] {}");
    EXPECT_EQ(run(1, 5, 5), "[1] {" + hex(&cells[0]) + "}");
    QString all = "[10] {";
    for (int i = 0; i < 10; ++i) all += (i ? " " : "") + hex(&cells[i]);
    EXPECT_EQ(run(10, 5, 5), all + "}");
    QString cut = "[12] {";
    for (int i = 0; i < 5; ++i) cut += (i ? " " : "") + hex(&cells[i]);
    cut += " ...";
    for (int i = 7; i < 12; ++i) cut += " " + hex(&cells[i]);
    EXPECT_EQ(run(12, 5, 5), cut + "}");
    EXPECT_EQ(run(12, 1, 0), "[12] {" + hex(&cells[0]) + " ...}");
    // Small addresses keep eight digits.
    const int* low = reinterpret_cast<const int*>(std::uintptr_t{0x10});
    // The made-up address is only printed as a number and never read through.
    EXPECT_EQ(vek::ArrayView<const int*>(&low, 1).toString(1, 1), "[1] {0x00000010}");
}
