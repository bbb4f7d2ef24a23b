#pragma once
// A quick look at a file's raw bytes before its line index is built: a file (or paragraph)
// that holds none of the byte sequences an expression needs gives no marks, so it can be
// skipped. Built from a compiled content filter; only where skipping provably changes nothing
// (no NOT, no empty term, no term or regular expression that could match bytes other than its
// own, see the source) is it active. An inactive prefilter answers "may match" for everything.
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

    bool isActive() const { return !needles.empty(); }
    // False only when no needle occurs in the bytes. The bytes are read as they stand: a
    // caller reading a mapped file guards the call.
    bool mayMatch(const char* bytes, std::uint64_t size) const;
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
    };

    bool addTerm(const QString& text, bool ignoreCase, bool word);
    bool addRegularExpression(const QString& pattern, int options);
    void addNeedle(Needle needle);
    bool find(const Needle& n, const unsigned char* p, std::uint64_t size) const;
    bool findPaired(const Needle& n, const unsigned char* p, std::uint64_t size,
                    std::uint64_t from) const;

    std::vector<Needle> needles;
    std::uint64_t longest = 0;  // bytes of the longest needle form
};

}  // namespace find
}  // namespace vek
