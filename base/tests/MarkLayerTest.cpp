// Marks, mark layers and layer groups: validity and texts of a mark, merging and stepping
// through the marks of a layer, and the layers of a group with their notification.
#include "TableRows.h"
#include "LoggedTest.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"

#include "FindTestLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using vek::find::XRam;
using vek::find::XRamLayer;
using vek::find::XRamLayerGroup;

namespace {

// The range is stored unchecked, so tests can also build marks that are not valid, such as mark(0,
// 0) or mark(12, 0). Colour and active flag keep their defaults.
XRam mark(qint32 start, qint32 end, qint32 category = XRam::SEARCH_RESULT) {
    XRam m;
    m.start = start;
    m.end = end;
    m.category = category;
    return m;
}

// Gives the starts in stored order, so one comparison checks both the count and the order of the
// marks. Ends and categories do not show here; a test that depends on them has to check them
// separately.
std::vector<qint32> starts(const XRamLayer& layer) {
    std::vector<qint32> result;
    for (const XRam& m : layer) result.push_back(m.start);
    return result;
}

// One entry per mark, so two active marks at once become visible, which active_mark_index() alone
// would hide. Ints are used because std::vector<bool> is a packed special case.
std::vector<int> activeFlags(const XRamLayer& layer) {
    std::vector<int> result;
    for (const XRam& m : layer) result.push_back(m.active ? 1 : 0);
    return result;
}

// The ids come in stored order, which tells a sorted group from one that still has the order of
// adding.
std::vector<quint32> layerIds(const XRamLayerGroup& group) {
    std::vector<quint32> ids;
    for (const XRamLayer& layer : group.layers()) ids.push_back(layer.id);
    return ids;
}

}  // namespace

TEST(Mark, ValidityAndRange) {
    // A default mark already has the search result category and a colour; only its range makes it
    // invalid.
    const XRam none;
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_EQ(none.color, 0xff73d216u);
    EXPECT_EQ(none.category, 10);
    EXPECT_FALSE(none.active);
    EXPECT_FALSE(mark(0, 0).isValid());  // the end must be above 0
    EXPECT_TRUE(mark(0, 1).isValid());

    // For 10..15 len() is 15 - 10 = 5, although the six positions 10 to 15 all count as inside.
    XRam m = mark(10, 15);
    EXPECT_TRUE(m.isValid());
    EXPECT_EQ(m.len(), 5);
    // The end counts as inside, while len() leaves it out.
    EXPECT_TRUE(m.isInRange(10));
    EXPECT_TRUE(m.isInRange(15));
    EXPECT_FALSE(m.isInRange(9));
    EXPECT_FALSE(m.isInRange(16));
    // Both ends of the passed range must lie inside, with the mark's own end included: 10..15 fits
    // exactly, 11..16 is one too far and 9..12 starts one too early.
    EXPECT_TRUE(m.contains_range(10, 15));
    EXPECT_FALSE(m.contains_range(11, 16));
    EXPECT_FALSE(m.contains_range(9, 12));

    m.setInvalid();
    EXPECT_FALSE(m.isValid());
    EXPECT_EQ(m.start, -1);
    EXPECT_EQ(m.end, -1);
    // The mark gets a valid range again first, as otherwise the check after reset() would hold
    // without reset() doing anything.
    m = mark(3, 4);
    m.reset();
    EXPECT_FALSE(m.isValid());
}

TEST(Mark, Texts) {
    XRam m = mark(10, 15);
    // The length in the texts counts the end as well: 15 - 10 + 1 = 6, while len() gives 5 for the
    // same mark.
    EXPECT_EQ(m.asShortForm(), QStringLiteral("{ 10/15=6 }"));
    // The id in the long text is the category of the mark, here 10 for a search result.
    EXPECT_EQ(m.toString(), QStringLiteral("{  id:10, start:10, end:15, len:6 }"));
    // Only the short form spells out NOT; the long form shows the change through the id, now 11.
    m.category = XRam::SEARCH_RESULT_NOT;
    EXPECT_EQ(m.asShortForm(), QStringLiteral("{ NOT - 10/15=6 }"));
    EXPECT_EQ(m.toString(), QStringLiteral("{  id:11, start:10, end:15, len:6 }"));
    // Invalidating a mark touches the range but not the category, so the long text still reports
    // id 11.
    m.setInvalid();
    EXPECT_EQ(m.asShortForm(), QStringLiteral("{}"));
    EXPECT_EQ(m.toString(), QStringLiteral("{ id:11, status NOT VALID }"));
    // The extremes do not overflow the length.
    EXPECT_EQ(mark(0, 2147483647).asShortForm(), QStringLiteral("{ 0/2147483647=2147483648 }"));
}

TEST(Mark, ComparisonAndContents) {
    XRam a = mark(1, 5);
    XRam b = mark(1, 5, XRam::LINE);
    b.color = 0xff000000;
    b.active = true;
    // Only the range is compared.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isEquals(b));
    EXPECT_FALSE(a != b);
    // One mark differs in the end alone and the next in the start alone, so neither bound may be
    // left out of the comparison.
    EXPECT_TRUE(a != mark(1, 6));
    EXPECT_TRUE(a != mark(0, 5));

    // The target starts with its own range and category to show what set_mark_contents() replaces:
    // range and colour come from b, while c stays a WORD mark and stays inactive although b is
    // active.
    XRam c = mark(7, 9, XRam::WORD);
    c.set_mark_contents(b);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.end, 5);
    EXPECT_EQ(c.color, 0xff000000u);
    EXPECT_FALSE(c.active);
    EXPECT_EQ(c.category, XRam::WORD);

    // Pairs each category number with the member function that must recognise it. The numbers are
    // written out, so changing a constant without its predicate, or the other way round, makes a
    // row fail.
    const struct {
        qint32 category;
        bool (XRam::*test)() const;
    } categories[] = {
        {10, &XRam::is_search_result},      {11, &XRam::is_search_result_NOT},
        {20, &XRam::is_category_char},      {30, &XRam::is_category_word},
        {40, &XRam::is_category_line},      {45, &XRam::is_category_sentence},
        {50, &XRam::is_category_paragraph},
    };
    for (const auto& c1 : categories) {
        SCOPED_TRACE(vektest::rowLabel(categories, c1));
        // Every predicate runs against every category, 7 x 7 = 49 checks, so a predicate that also
        // accepts a neighbouring category is caught.
        for (const auto& c2 : categories) {
            SCOPED_TRACE(vektest::rowLabel(categories, c2));
            const XRam m = mark(0, 1, c1.category);
            EXPECT_EQ((m.*(c2.test))(), c1.category == c2.category)
                << c1.category << " " << c2.category;
        }
        EXPECT_TRUE(mark(0, 1, c1.category).is_category(c1.category));
    }
}

TEST(Mark, IntersectsLineEntry) {
    vek::XLineInfo entry;  // bytes 10..15 and a line feed
    entry.posMemory = 10;
    entry.len = 5;
    entry.lenWithLineEnd = 6;
    // The entry covers the positions 10 to 10 + 6 - 1 = 15, line feed included. The first four
    // rows sit on both sides of each border: an end of 9 misses and 10 meets, a start of 15 meets
    // and 16 misses. In the last two rows a negative start and an end of 0 give false, although
    // -1..12 would reach into the entry by its numbers.
    const struct {
        qint32 start, end;
        bool result;
    } cases[] = {
        {0, 9, false},  {0, 10, true}, {15, 20, true},  {16, 20, false},
        {11, 12, true}, {5, 30, true}, {-1, 12, false}, {12, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mark(c.start, c.end).intersects(entry), c.result) << c.start << ".." << c.end;
    // An empty entry meets nothing.
    entry.lenWithLineEnd = 0;
    // The same mark 11..12 met the entry above. Only lenWithLineEnd has changed and len is still
    // 5, so the length with the line end is the one that decides.
    EXPECT_FALSE(mark(11, 12).intersects(entry));
    // Positions beyond what a mark holds do not wrap round.
    vek::XLineInfo far;
    // Cut to 32 bits this position would be 5, and the mark 5..8 would then seem to meet the
    // entry. The comparison has to be made in the wide type.
    far.posMemory = 0x100000005ULL;
    far.len = 3;
    far.lenWithLineEnd = 4;
    EXPECT_FALSE(mark(5, 8).intersects(far));
}

TEST(MarkLayer, AddAndMerge) {
    XRamLayer layer;
    // A layer without marks is not valid, yet it is enabled from the start and has no reader until
    // one is assigned.
    EXPECT_FALSE(layer.isValid());
    EXPECT_TRUE(layer.enabled);
    EXPECT_EQ(layer.reader, nullptr);
    layer.add_mark(mark(0, 3));
    layer.add_mark(mark(5, 8));
    // add_mark() does not look for duplicates; only merging compares ranges.
    layer.add_mark(mark(5, 8, XRam::LINE));  // same range, other category
    EXPECT_TRUE(layer.isValid());
    EXPECT_EQ(layer.size(), 3);

    // Merging a layer onto its copy adds nothing; adding doubles.
    XRamLayer copy = layer;
    copy.merge_ramLayer(layer);
    EXPECT_EQ(copy.size(), 3);
    copy.add_ram_layer(layer);
    EXPECT_EQ(copy.size(), 6);
    EXPECT_EQ(starts(copy), (std::vector<qint32>{0, 5, 5, 0, 5, 5}));

    // With itself as well.
    XRamLayer self = layer;
    // Source and target are the same object here, so the marks being read must not be disturbed by
    // the ones being appended. Adding must also stop at the three marks present at the start,
    // which gives 6.
    self.merge_ramLayer(self);
    EXPECT_EQ(self.size(), 3);
    self.add_ram_layer(self);
    EXPECT_EQ(self.size(), 6);

    // Only ranges new to this layer come over, in order; repeats within the other all come.
    XRamLayer other;
    other.add_mark(mark(5, 8));
    other.add_mark(mark(20, 25));
    other.add_mark(mark(0, 4));
    other.add_mark(mark(20, 25));
    other.add_mark(mark(0, 3, XRam::WORD));
    // 5..8 and 0..3 are already there, the latter even though it comes as a WORD mark, since the
    // category is not compared. 20..25, 0..4 and the second 20..25 are new and are appended in
    // that order. The repeat gets in because the check is against the marks the layer had before
    // the merge.
    layer.merge_ramLayer(other);
    EXPECT_EQ(starts(layer), (std::vector<qint32>{0, 5, 5, 20, 0, 20}));
    // The starts cannot tell 0..4 from 0..3, so the end shows that the mark with the new range was
    // the one taken over.
    EXPECT_EQ(layer.arMarkRam[4].end, 4);
}

TEST(MarkLayer, MergeOfAMillionMarks) {
    // A nested loop would never finish here.
    const int n = 1000000;
    XRamLayer layer;
    XRamLayer other;
    // Reserving keeps the two vectors from growing again and again while they are filled.
    layer.arMarkRam.reserve(n);
    other.arMarkRam.reserve(n);
    for (int i = 0; i < n; ++i) {
        // This layer gets the even starts 0 to 1999998, the other one all starts 0 to 999999, each
        // with length 1. Half of the other's ranges are therefore known already.
        layer.add_mark(mark(2 * i, 2 * i + 1));
        other.add_mark(mark(i, i + 1));  // every other one is new
    }
    layer.merge_ramLayer(other);
    // The 500000 odd starts come over, giving 1500000 marks. They follow the old ones in their own
    // order, so index n holds start 1 and the last index holds 999999.
    ASSERT_EQ(layer.size(), n + n / 2);
    EXPECT_EQ(layer.arMarkRam[n].start, 1);
    EXPECT_EQ(layer.arMarkRam[n + n / 2 - 1].start, n - 1);
}

TEST(MarkLayer, CategoriesAndPositions) {
    // The marks are stored neither by position nor by category, so that the checks below can tell
    // stored order from sorted order.
    XRamLayer layer;
    layer.add_mark(mark(40, 50, XRam::SEARCH_RESULT_NOT));
    layer.add_mark(mark(30, 35));
    layer.add_mark(mark(0, 20, XRam::SEARCH_RESULT_NOT));
    layer.add_mark(mark(10, 12));
    layer.add_mark(mark(60, 70, XRam::SEARCH_RESULT_NOT));
    layer.add_mark(mark(25, 26));

    EXPECT_TRUE(layer.contains_mark(11));
    EXPECT_FALSE(layer.contains_mark_line());
    EXPECT_FALSE(layer.contains_mark_paragraph());
    // The first match in stored order counts, so 30 is returned and not the smaller start 10. If
    // no mark has the category the result is a null pointer, which callers have to check before
    // using it.
    EXPECT_EQ(layer.mark_by_category(10)->start, 30);
    EXPECT_EQ(layer.mark_by_category(40), nullptr);
    // The first mark that holds the position, its end included.
    EXPECT_EQ(layer.index_mark_from_position(12), 2);
    EXPECT_EQ(layer.index_mark_from_position(35), 1);
    EXPECT_EQ(layer.index_mark_from_position(55), -1);
    EXPECT_EQ(layer.mark_from_position(55), nullptr);
    EXPECT_EQ(layer.mark_from_position(65)->start, 60);

    // Category 10 first; within a category the positions stay in order.
    XRamLayer sorted = layer;
    // The sort has to be stable: 30, 10, 25 of category 10 and 40, 0, 60 of category 11 keep the
    // order in which they were added and are not arranged by start.
    sorted.adapt_layers_order();
    EXPECT_EQ(starts(sorted), (std::vector<qint32>{30, 10, 25, 40, 0, 60}));

    // Only the first NOT mark goes.
    layer.remove_mark(XRam::SEARCH_RESULT_NOT);
    EXPECT_EQ(starts(layer), (std::vector<qint32>{30, 0, 10, 60, 25}));
    layer.remove_mark(XRam::LINE);  // none: nothing happens
    EXPECT_EQ(layer.size(), 5);

    // Categories sort as unsigned: a negative one comes last.
    XRamLayer negative;
    negative.add_mark(mark(1, 2, -1));
    negative.add_mark(mark(3, 4, 50));
    // Read as unsigned, -1 becomes 4294967295 and so lands behind 50; a signed comparison would
    // put it first.
    negative.adapt_layers_order();
    EXPECT_EQ(starts(negative), (std::vector<qint32>{3, 1}));

    XRamLayer paragraph;
    paragraph.add_mark(mark(0, 4));
    // The paragraph mark is stored second, so the lookup has to go by category and cannot just
    // return the first mark.
    paragraph.add_mark(mark(5, 90, XRam::PARAGRAPH));
    EXPECT_TRUE(paragraph.contains_mark_paragraph());
    EXPECT_EQ(paragraph.get_mark_paragraph().start, 5);
    paragraph.add_mark(mark(5, 9, XRam::LINE));
    EXPECT_TRUE(paragraph.contains_mark_line());
}

TEST(MarkLayer, ActiveMark) {
    XRamLayer layer;
    for (int i = 0; i < 3; ++i) layer.add_mark(mark(10 * i, 10 * i + 5));
    EXPECT_EQ(layer.active_mark(), nullptr);
    EXPECT_FALSE(layer.has_active_mark_index());
    // The argument gives the direction: true steps towards the first mark, false towards the last.
    layer.move_active_mark_index(false);  // nothing active: nothing happens
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 0, 0}));

    layer.set_active_mark_first();
    EXPECT_EQ(layer.active_mark_index(), 0);
    // Stepping does not wrap round at either end; the mark at the border simply stays active.
    layer.move_active_mark_index(true);  // already at the first
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{1, 0, 0}));
    layer.move_active_mark_index(false);
    layer.move_active_mark_index(false);
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 0, 1}));
    layer.move_active_mark_index(false);  // the last stays active
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(layer.active_mark()->start, 20);
    layer.move_active_mark_index(true);
    EXPECT_EQ(layer.active_mark_index(), 1);

    // Setters only set; the caller clears first. Clearing clears the first active mark only.
    layer.set_active_mark_last();
    // The step back left index 1 active, and setting the last mark adds index 2 without removing
    // it.
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 1, 1}));
    layer.clear_active_mark();
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 0, 1}));
    // Two marks were active, so a second call is needed before a new one can be set alone.
    layer.clear_active_mark();
    layer.set_active_mark_index(1);
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 1, 0}));
    // 3 equals the number of marks and is one past the last valid index. Indexes outside 0..2 are
    // ignored, and the mark that was active stays so.
    layer.set_active_mark_index(3);
    layer.set_active_mark_index(-1);
    EXPECT_EQ(activeFlags(layer), (std::vector<int>{0, 1, 0}));

    // None of the calls may touch an element of the empty vector, and none may create a mark.
    XRamLayer empty;
    empty.set_active_mark_first();
    empty.set_active_mark_last();
    empty.set_active_mark_index(0);
    empty.move_active_mark_index(true);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.active_mark_index(), -1);
}

TEST(MarkLayer, ColoursFlagsAndText) {
    XRamLayer layer;
    // Without marks there is none to take a colour from, so the default is returned. Otherwise the
    // first mark speaks for the layer, while the setter writes the colour to all marks.
    EXPECT_EQ(layer.color_background(), XRam::COLOR_BG_DEFAULT);
    layer.add_mark(mark(0, 1));
    layer.add_mark(mark(2, 3));
    layer.arMarkRam[0].color = 0xff112233;
    EXPECT_EQ(layer.color_background(), 0xff112233u);
    layer.set_color_background(0xffabcdef);
    for (const XRam& m : layer) EXPECT_EQ(m.color, 0xffabcdefu);

    layer.set_id_layer(3);
    EXPECT_TRUE(layer.is_id_layer(3));
    EXPECT_EQ(layer.id_layer(), 3u);
    layer.set_enabled(false);
    EXPECT_FALSE(layer.is_enabled());
    layer.set_binary_file(true);
    EXPECT_TRUE(layer.is_binary_file());
    EXPECT_EQ(layer.toString(), QStringLiteral("id:3, size():2"));

    // Clearing removes the marks only.
    layer.clear();
    EXPECT_FALSE(layer.isValid());
    EXPECT_EQ(layer.id, 3u);
    EXPECT_FALSE(layer.enabled);
    EXPECT_TRUE(layer.binaryFile);
}

TEST(MarkLayerGroup, AddLayerAndNotify) {
    XRamLayerGroup group;
    EXPECT_TRUE(group.isEnabled());
    EXPECT_EQ(group.size(), 0);
    std::vector<int> first, second;
    // Each += appends a callback that is called with the id of the added layer. The lambdas hold
    // references to local vectors, which therefore must live as long as layers are being added.
    group += [&](int id) { first.push_back(id); };
    group += [&](int id) { second.push_back(id); };

    // With false the layers keep the order of adding, 7 before 3.
    group.add_layer(7, false);
    group.add_layer(3, false);
    EXPECT_EQ(layerIds(group), (std::vector<quint32>{7, 3}));
    // Adding without sorting notifies as well, so both records are emptied to see only the next
    // call.
    first.clear();
    second.clear();

    // With true the group is sorted by id after adding. The returned reference must point to the
    // layer at its final place, index 1, and not to the end where it was appended.
    XRamLayer& five = group.add_layer(5, true);
    EXPECT_EQ(layerIds(group), (std::vector<quint32>{3, 5, 7}));
    EXPECT_EQ(five.id, 5u);
    EXPECT_EQ(&five, &group.layers()[1]);
    EXPECT_TRUE(five.enabled);
    EXPECT_FALSE(five.isValid());
    EXPECT_EQ(first, std::vector<int>{5});
    EXPECT_EQ(second, std::vector<int>{5});

    // A second time: nothing added, nobody told, the shared empty layer comes back.
    five.add_mark(mark(1, 2));
    // Adding an id twice does not return the existing layer. Whoever needs that one has to ask
    // layer_by_ID(), as a mark added to the returned layer would not end up in layer 5.
    XRamLayer& again = group.add_layer(5, true);
    EXPECT_EQ(group.size(), 3);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_NE(&again, &group.layer_by_ID(5));
    EXPECT_EQ(&again, &group.add_layer(7, false));
    EXPECT_EQ(again.id, 0u);
    EXPECT_TRUE(group.contains_layer(5));
    // The mark added through the first reference is found here, so that reference was the stored
    // layer and not a copy.
    EXPECT_EQ(group.layer_by_ID(5).size(), 1);

    // A disabled list tells nobody, but the layer is added.
    group.enable(false);
    group.add_layer(1, true);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(layerIds(group), (std::vector<quint32>{1, 3, 5, 7}));

    // "=" replaces every callback.
    group.enable(true);
    std::vector<int> only;
    // Assigning a callable drops the callbacks registered before, so first stays at its one entry
    // although a layer is added.
    group = [&](int id) { only.push_back(id); };
    group.add_layer(2, false);
    EXPECT_EQ(only, std::vector<int>{2});
    EXPECT_EQ(first.size(), 1u);
}

TEST(MarkLayerGroup, SharedEmptyLayerStaysEmpty) {
    XRamLayerGroup group;
    group.add_layer(1, false);
    // A caller that fills the stand-by layer by mistake leaks nothing into the next one.
    XRamLayer& missing = group.layer_by_ID(42);
    missing.add_mark(mark(1, 2));
    missing.id = 9;
    // The next miss hands out the same object, reset to no marks, id 0 and enabled. The older
    // reference missing sees this reset too.
    XRamLayer& again = group.layer_by_ID(43);
    EXPECT_EQ(&missing, &again);
    EXPECT_EQ(again.size(), 0);
    EXPECT_EQ(again.id, 0u);
    EXPECT_TRUE(again.enabled);
    EXPECT_FALSE(group.contains_layer(42));
}

TEST(MarkLayerGroup, ClearAndSort) {
    XRamLayerGroup group;
    // The largest id shows that the ids are sorted as unsigned; read as signed it would be -1 and
    // come first.
    for (quint32 id : {4u, 1u, 0xffffffffu}) {
        XRamLayer& layer = group.add_layer(id, false);
        layer.add_mark(mark(0, 1));
        layer.add_mark(mark(2, 3));
    }
    group.sort_layer();
    EXPECT_EQ(layerIds(group), (std::vector<quint32>{1, 4, 0xffffffffu}));

    group.clear(9);  // no such layer: nothing changes
    for (const XRamLayer& layer : group.layers()) EXPECT_EQ(layer.size(), 2);
    group.clear(4);
    EXPECT_EQ(group.layer_by_ID(4).size(), 0);
    EXPECT_EQ(group.layer_by_ID(1).size(), 2);
    // -1 empties every layer and is not taken as the id 0xffffffff, which has the same bits: layer
    // 1 still held two marks before this call and has none after it.
    group.clear(-1);
    EXPECT_EQ(group.size(), 3);  // layers stay
    for (const XRamLayer& layer : group.layers()) EXPECT_EQ(layer.size(), 0);
}

TEST(MarkLayerGroup, Move) {
    XRamLayerGroup group;
    int calls = 0;
    group += [&](int) { ++calls; };
    // The mark goes straight into the stored layer through the returned reference.
    group.add_layer(1, false).add_mark(mark(0, 1));
    ASSERT_EQ(calls, 1);

    // Moving has to carry over the layers with their marks, the enabled state and the callbacks.
    // The counter rising from 1 to 2 shows that the callback moved along and is called just once.
    XRamLayerGroup moved(std::move(group));
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.layer_by_ID(1).size(), 1);
    EXPECT_TRUE(moved.isEnabled());
    moved.add_layer(2, false);
    EXPECT_EQ(calls, 2);

    XRamLayerGroup target;
    // The target owns a layer of its own, which the assignment must replace and not merge: 9 is
    // gone afterwards.
    target.add_layer(9, false);
    target = std::move(moved);
    EXPECT_EQ(layerIds(target), (std::vector<quint32>{1, 2}));
    target.add_layer(3, false);
    EXPECT_EQ(calls, 3);
}

using findtest::loggedLines;

// Tests that check log lines.
class MarkLayerLogged : public vektest::LoggedTest {};

TEST_F(MarkLayerLogged, StandByAndEmptyLayerMessages) {
    // The calls run in the order of the expected messages below, one message per failing call.
    XRamLayer empty;
    empty.set_active_mark_first();
    empty.set_active_mark_last();
    XRamLayer two;
    two.add_mark(mark(0, 1));
    two.add_mark(mark(2, 3));
    two.set_active_mark_index(5);
    // A missing paragraph is not reported by a null pointer but by a reference to an invalid mark
    // with the default category.
    const XRam& paragraph = two.get_mark_paragraph();
    EXPECT_FALSE(paragraph.isValid());
    EXPECT_EQ(paragraph.category, 10);
    XRamLayerGroup group;
    // This lookup logs the miss. The following add_layer() calls, a first and a repeated one, must
    // add no line of their own.
    group.layer_by_ID(12);
    group.add_layer(12, false);
    group.add_layer(12, false);  // silent
    const auto lines = loggedLines(log);
    const QStringList expected = {
        "XRamLayer::set_active_mark_first, arMarkRam.size() == 0",
        "XRamLayer::set_active_mark_last, arMarkRam.size() == 0",
        "XRamLayer::set_active_mark_index, index >= arMarkRam.size, 5 > 2",
        "XRamLayer::get_mark_paragraph, NOT VALID",
        "XRamLayerGroup::layer_by_ID, id:12 not found",
    };
    // A fatal check, since the loop would otherwise read past the shorter list.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]);
        EXPECT_EQ(lines[i].level, vek::LOG_ERROR) << i;
    }
    // The rejected calls must leave the layers as they were: no mark created and none active.
    EXPECT_EQ(activeFlags(empty).size(), 0u);
    EXPECT_EQ(activeFlags(two), (std::vector<int>{0, 0}));
}

TEST_F(MarkLayerLogged, Show) {
    XRamLayerGroup group;
    group.add_layer(2, false).add_mark(mark(0, 1));
    group.add_layer(1, false);
    // The argument indents the heading, and each layer line is set in by 4 more, from 1 to 5. The
    // layers appear in stored order, 2 before 1.
    group.show(1);
    XRamLayer layer;
    layer.add_mark(mark(10, 15));
    layer.add_mark(mark(0, 3, XRam::SEARCH_RESULT_NOT));
    // The text is asked for with true, but the layer has no reader to fetch it from. The mark
    // lines are again 4 deeper than the heading, 6 after 2.
    layer.showInfo(2, true);  // no line index: the short forms only
    const auto lines = loggedLines(log);
    const struct {
        unsigned space;
        const char* text;
    } expected[] = {
        {1, "XRamLayerGroup:2"}, {5, "layer:id:2, size():1"}, {5, "layer:id:1, size():0"},
        {2, "XRamLayer:2"},      {6, "[0] = { 10/15=6 }"},    {6, "[1] = { NOT - 0/3=4 }"},
    };
    ASSERT_EQ(lines.size(), int(sizeof(expected) / sizeof(expected[0])));
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].text)) << i;
        EXPECT_EQ(lines[i].space, expected[i].space) << i;
        EXPECT_EQ(lines[i].level, vek::LOG_DEBUG) << i;
    }
}

TEST(MarkLayerLog, ShowInfoWithText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    {
        // The file object lives in its own block, so it is flushed and closed before the reader
        // opens the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("h\u00e9llo world\nsecond line\n").toUtf8());
    }
    // The layer keeps only a pointer to the reader, so the reader is declared first and outlives
    // it.
    vek::XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));

    XRamLayer layer;
    layer.reader = &reader;
    // In UTF-8 the accented letter takes the bytes 1 and 2, so "world" occupies 7 to 11 and its
    // end is 12. Counting characters would give 6 and mark the wrong text.
    layer.add_mark(mark(7, 12));   // "world", after a two-byte character
    layer.add_mark(mark(13, 19));  // "second"
    // The length shown covers the whole mark, 20 - 7 + 1 = 14, but the text in brackets stops at
    // the end of the first line.
    layer.add_mark(mark(7, 20));   // reaches into the next line
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    // The two calls differ only in the flag: true appends the line's text with the mark in
    // brackets, false leaves just the short form.
    layer.showInfo(0, true);
    layer.showInfo(0, false);
    const auto lines = loggedLines(log);
    const QStringList expected = {
        "XRamLayer:3",
        QStringLiteral("[0] = { 7/12=6 } <<<h\u00e9llo [world]>>>"),
        "[1] = { 13/19=7 } <<<[second] line>>>",
        QStringLiteral("[2] = { 7/20=14 } <<<h\u00e9llo [world]>>>"),
        "XRamLayer:3",
        "[0] = { 7/12=6 }",
        "[1] = { 13/19=7 }",
        "[2] = { 7/20=14 }",
    };
    QStringList texts;
    for (const auto& line : lines) texts << line.text;
    EXPECT_EQ(texts, expected);
}
