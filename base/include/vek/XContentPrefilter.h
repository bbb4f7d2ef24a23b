#pragma once
// A quick look at a file's raw bytes before its line index is built: a file (or paragraph)
// that lacks the byte sequences an expression needs gives no marks, so it can be skipped.
// Built from a compiled content filter by walking its expression for every way it can give
// marks: each way needs the terms it finds (never a NOT term, whose absence is what it asks
// for), and a unit is kept when the needles of one way all occur in it. A term that could
// match bytes other than its own (an empty one, say) needs nothing. Where a way needs nothing
// at all (a NOT that alone gives a mark), or a regular expression can match without any literal
// run (or is not plainly understood), the prefilter is inactive and answers "may match" for
// everything. A regular expression gives a way per run of literals its matches need together:
// one per branch of an alternation.
#include "vek/BaseExport.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace vek {
namespace find {

class XContentFilter;

class VEK_BASE_EXPORT XContentPrefilter {
public:
    XContentPrefilter() = default;
    explicit XContentPrefilter(const XContentFilter& filter);

    bool isActive() const { return active; }
    // False only when every way the expression gives marks lacks a needle in the bytes. The
    // bytes are read as they stand: a caller reading a mapped file guards the call.
    bool mayMatch(const char* bytes, std::uint64_t size) const;
    // False when the bytes hold no term of the expression at all, NOT terms included: the File
    // scope gathers every term's hits line by line and may skip such lines.
    bool mayHoldTerm(const char* bytes, std::uint64_t size) const;
    // False when no unit can give marks whatever its bytes (a NOT alone in the File scope).
    bool canMatch() const { return !active || !ways.empty(); }

    // The answer of mayMatch for bytes that come in blocks, each overlapping the one before by
    // overlap() bytes: true once the blocks so far hold the needles of one way.
    class Blocks {
    public:
        explicit Blocks(const XContentPrefilter& of) : screen(of) {}
        bool feed(const char* bytes, std::uint64_t size);

    private:
        const XContentPrefilter& screen;
        std::uint64_t found = 0;  // needles seen so far
    };

    class Starts;  // where needles start in a block (below)

    // Bytes the needle searches of the calling thread have passed so far (each byte a search
    // for one anchor key looked at counts once): the work of a screening, for tests that check
    // it grows with the bytes screened and no faster.
    static std::uint64_t bytesPassed();

    // Bytes a search must keep from the end of one block to the start of the next so that
    // no needle is missed across the seam.
    std::uint64_t overlap() const { return longest + 1; }

    // Where the processor has AVX2, a common anchor is searched on 32 bytes at a time rather
    // than 16. Switched off (for the whole process), the narrower steps answer the same.
    static bool wideStepsAvailable();
    static void setWideSteps(bool on);
    static bool wideSteps();  // switched on and available

private:
    // One character of a needle: the UTF-8 forms it may take in the file.
    struct Unit {
        std::vector<QByteArray> forms;
    };
    struct Needle {
        std::vector<Unit> units;
        QByteArray plain;   // every unit has a single form: their concatenation
        int anchor = 0;     // plain: the offset of its rarest byte
        bool word = false;  // ASCII word bytes must not touch it
        // Search anchor of a needle with choices: the bytes found at a fixed offset from
        // its start in every form.
        std::array<bool, 256> anchorBytes{};
        int anchorCount = 0;
        std::array<unsigned char, 4> anchorKeys{};  // the bytes themselves, when that few
        std::uint64_t anchorOffset = 0;
        // Two fixed-offset positions with few bytes each, tested together on 16 or 32 bytes
        // at a time once the anchor alone turns up too many false candidates.
        struct Probe {
            std::uint64_t offset = 0;
            int count = 0;  // 0: the bytes keys[0] to keys[0] + keys[1]
            std::array<unsigned char, 4> keys{};
        };
        std::array<Probe, 2> probes{};
        bool paired = false;
        // A first character whose forms differ in length leaves no byte after it at a fixed
        // distance from the start: such a needle is searched as one needle per length of it.
        std::vector<Needle> byLength;
    };

    // What the searches of one needle in one block have found ahead of where they stopped:
    // the next place of each anchor key. A later search in the same block from a byte no
    // earlier goes on from there, so no key passes a byte twice.
    struct KeyPlaces {
        std::array<std::uint64_t, 4> keyAt{};
        std::array<bool, 4> keySearched{};
    };
    struct Track {
        std::array<KeyPlaces, 4> part{};  // per needle by length (the needle's own: the first)
        // Per needle by length: its first start found at or after the last search's origin.
        std::array<std::uint64_t, 4> partAt{};
        std::array<bool, 4> partSearched{};
    };

    static constexpr std::size_t kMaxNeedles = 64;  // a way is a bit set of needles

    bool addTerm(const QString& text, bool ignoreCase, bool word);
    void clear();
    bool addRegularExpression(const QString& pattern, int options,
                              std::vector<std::uint64_t>& found);
    void keepSmallestWays(std::vector<std::uint64_t>& all);
    void addNeedle(Needle needle);
    static void prepare(Needle& needle);
    // The first start of the needle at or after from in the block's bytes, or size when there
    // is none. A start at from counts as one at the start of a unit (a whole word may begin
    // there). track is the needle's in this block; from must not fall from call to call.
    std::uint64_t find(const Needle& n, const unsigned char* block, std::uint64_t size,
                       std::uint64_t from, Track& track) const;
    std::uint64_t findOne(const Needle& n, const unsigned char* block, std::uint64_t size,
                          std::uint64_t from, KeyPlaces& track) const;
    bool findPaired(const Needle& n, const unsigned char* p, std::uint64_t size, std::uint64_t from,
                    std::uint64_t* at, std::uint64_t& passed) const;

    std::vector<Needle> needles;
    // The smallest sets of needles (bit k: needles[k]) with which the expression can give marks.
    std::vector<std::uint64_t> ways;
    bool active = false;
    bool everyTermScreened = false;  // every term has a needle (mayHoldTerm may say no)
    std::uint64_t longest = 0;       // bytes of the longest needle form

public:
    // The places in one block of bytes where needles start, front to back: next(from) is the
    // first byte at or after from where a needle of some way starts, or the block's size when
    // none does. Bytes in which no such needle starts cannot match (mayMatch says no to them),
    // so a search may jump from one start to the next. A start may be one that a unit of its
    // own would not count (a word needle at from); never is one missed. While from does not
    // fall, each needle's bytes are searched through once; a from that falls searches again
    // from there. Read as they stand: guard the calls on a mapped file.
    class Starts {
    public:
        Starts(const XContentPrefilter& of, const char* block, std::uint64_t blockSize);
        std::uint64_t next(std::uint64_t from);

    private:
        const XContentPrefilter& screen;
        const unsigned char* bytes;
        std::uint64_t size;
        std::vector<std::size_t> searched;  // the needles of the ways
        std::vector<Track> tracks;          // ... and their searches so far
        // Per needle of the ways: the first start at or after the last search's origin.
        std::vector<std::uint64_t> ahead;
        std::uint64_t origin = 0;  // of the last search
        bool first = true;
    };
};

}  // namespace find
}  // namespace vek
