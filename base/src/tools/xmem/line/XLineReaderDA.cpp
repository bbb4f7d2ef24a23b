#include "vek/XLineReaderDA.h"

#include "vek/AbstractMemory.h"
#include "vek/ByteOrderMark.h"
#include "vek/FormatHelpers.h"
#include "vek/XDelimiter.h"
#include "vek/XThreadPool.h"
#include "vek/XUTF8_Detector.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include "PlatformHeap.h"

#include <QFileInfo>
#include <QThreadPool>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace vek {

namespace {

// Byte classes used by the scan, built once from the delimiter sets.
struct ByteTables {
    bool asciiDelim[256] = {};  // pDelimASCII and NUL
    bool cjkLead[256] = {};     // first bytes of the CJK delimiters
    bool binary[256] = {};      // control bytes that mark a binary file

    ByteTables() {
        asciiDelim[0] = true;
        for (const char* p = XDelimiter::pDelimASCII; *p != '\0'; ++p)
            asciiDelim[static_cast<unsigned char>(*p)] = true;
        for (const char* d : XDelimiter::arDelimChinese)
            cjkLead[static_cast<unsigned char>(d[0])] = true;
        for (int b = 0; b < 0x20; ++b) binary[b] = true;
        binary[0x08] = binary[0x09] = binary[0x0A] = binary[0x0D] = false;
    }
};

const ByteTables& tables() {
    static const ByteTables t;
    return t;
}

bool isCjkDelimiter(const char* p) {
    for (const char* d : XDelimiter::arDelimChinese)
        if (p[0] == d[0] && p[1] == d[1] && p[2] == d[2]) return true;
    return false;
}

bool looksBinary(const char* p, std::uint64_t size, const ByteTables& t) {
    const std::uint64_t n = std::min<std::uint64_t>(size, 1024);
    for (std::uint64_t i = 0; i < n; ++i)
        if (t.binary[static_cast<unsigned char>(p[i])]) return true;
    return false;
}

// The scan state, kept in locals while the index is built.
struct Scan {
    const char* start;
    const char* cur;
    const char* end;
    std::uint64_t max;
    unsigned int lineCounter;
    unsigned int wrapCounter;
    bool wrappedExtended;
};

// One entry from s.cur; false at the end.
inline bool step(Scan& s, XLineInfo& li, bool wrap, const ByteTables& t) {
    li.posMemory = static_cast<std::uint64_t>(s.cur - s.start);
    li.len = li.lenWithLineEnd = 0;
    li.lineNumber = s.lineCounter;
    li.wrapIndex = -1;
    li.endsLine = false;
    if (s.cur >= s.end) return false;

    // A line feed within max + 1 bytes, or the end within max bytes, ends the line here.
    const auto rest = static_cast<std::uint64_t>(s.end - s.cur);
    const std::uint64_t window = rest <= s.max ? rest : s.max + 1;
    const auto* lf = static_cast<const char*>(std::memchr(s.cur, '\n', window));
    if (lf != nullptr || rest <= s.max) {
        const char* stop = lf != nullptr ? lf : s.end;
        const auto d = static_cast<std::uint64_t>(stop - s.cur);
        // A CR before the line feed (or before the end) is not part of the text.
        li.len = static_cast<unsigned int>(d > 0 && stop[-1] == '\r' ? d - 1 : d);
        li.lenWithLineEnd = static_cast<unsigned int>(d + 1);
        s.cur = lf != nullptr ? lf + 1 : s.end;
        ++s.lineCounter;
        if (wrap) {
            li.wrapIndex = static_cast<int>(s.wrapCounter);
            s.wrapCounter = 0;
        }
        li.endsLine = true;
        return true;
    }

    // Too long: cut a piece of at most max bytes.
    std::uint64_t piece = s.max;
    if (wrap) {
        const auto* c = reinterpret_cast<const unsigned char*>(s.cur);
        const std::uint64_t q = s.max;
        bool found = false;
        // Last delimiter in the window; ASCII first at each place, then CJK.
        for (std::uint64_t i = q; i > 0; --i) {
            if (t.asciiDelim[c[i]]) {
                piece = i == q ? q : i + 1;
                found = true;
                break;
            }
            if (i + 3 <= q && t.cjkLead[c[i]] && isCjkDelimiter(s.cur + i)) {
                piece = i + 3;
                s.wrappedExtended = true;
                found = true;
                break;
            }
        }
        // Else before the last byte that can begin a character, so none is split.
        if (!found) {
            for (std::uint64_t i = q; i > 0; --i) {
                if (XUTF8_Detector::matchFirstByteOfSequences(c[i])) {
                    piece = i;
                    break;
                }
            }
        }
        li.wrapIndex = static_cast<int>(s.wrapCounter++);
    }
    li.len = li.lenWithLineEnd = static_cast<unsigned int>(piece);
    s.cur += piece;
    return true;
}

// Appends the entries from s.cur up to the first one that starts at or after until.
template <bool Wrap>
void scanTo(Scan& s, const char* until, const ByteTables& t, std::vector<XLineInfo>& out) {
    XLineInfo li;
    while (s.cur < until && step(s, li, Wrap, t)) out.push_back(li);
}

void scanTo(Scan& s, const char* until, bool wrap, const ByteTables& t,
            std::vector<XLineInfo>& out) {
    if (wrap) {
        scanTo<true>(s, until, t, out);
    } else {
        scanTo<false>(s, until, t, out);
    }
}

// The first MiB is scanned alone; then the vector is sized for the whole memory from the
// density seen so far, so it is not copied again and again while it grows (fresh memory is
// what costs most on large files).
constexpr std::uint64_t kSample = 1u << 20;
// Bytes scanned between two calls of the progress hook, each under its own guard.
constexpr std::uint64_t kHookChunk = 4u << 20;

void reserveFromSample(std::uint64_t seen, std::uint64_t total, std::vector<XLineInfo>& out) {
    if (seen == 0 || seen >= total) return;
    const double estimate =
        static_cast<double>(out.size()) * static_cast<double>(total) / static_cast<double>(seen);
    const auto wanted = static_cast<std::size_t>(estimate * 1.05) + 64;
    if (wanted > out.capacity() && wanted < out.max_size()) out.reserve(wanted);
}

// Large memories are built in chunks on the pool: memories of at least kParallelChunks chunks
// of kDefaultChunk bytes (or the reader's own chunk size).
constexpr std::uint64_t kDefaultChunk = 8u << 20;
constexpr std::uint64_t kParallelChunks = 4;
constexpr std::uint64_t kPopulateFrom = 64u << 10;

// Items shared by the building thread and its helpers on the pool. Helpers that start late
// (the pool was busy) find no item left and touch nothing else: what the items read and
// write lives with the caller, who returns only when no item runs any more.
struct ChunkQueue {
    std::size_t count = 0;
    std::function<bool(std::size_t)> work;  // false stops the items not yet started
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable allFinished;

    // Runs the next item; false when none was left.
    bool runOne() {
        const std::size_t k = next.fetch_add(1);
        if (k >= count) return false;
        if (!stop.load() && !work(k)) stop = true;
        if (finished.fetch_add(1) + 1 == count) {
            std::lock_guard<std::mutex> lock(mutex);
            allFinished.notify_all();
        }
        return true;
    }
};

// Runs work(k) for every k below count on this thread and on up to `helpers` pool threads.
// tick() runs on this thread only: after each of its own items and every 20 ms while it
// waits for the helpers; once it answers false no further item starts. False when an item
// or tick() stopped the run.
bool runChunks(std::size_t count, int helpers, std::function<bool(std::size_t)> work,
               const std::function<bool()>& tick) {
    auto queue = std::make_shared<ChunkQueue>();
    queue->count = count;
    queue->work = std::move(work);
    for (int i = 0; i < helpers && static_cast<std::size_t>(i) + 1 < count; ++i)
        XThreadPool::start_function_global([queue] {
            while (queue->runOne()) {
            }
        });
    const auto check = [&] {
        if (tick && !queue->stop.load() && !tick()) queue->stop = true;
    };
    while (queue->runOne()) check();
    std::unique_lock<std::mutex> lock(queue->mutex);
    while (queue->finished.load() < count) {
        queue->allFinished.wait_for(lock, std::chrono::milliseconds(20));
        if (queue->finished.load() >= count) break;
        lock.unlock();
        check();
        lock.lock();
    }
    return !queue->stop.load();
}

struct Chunk {
    const char* begin = nullptr;
    const char* end = nullptr;  // just after a line feed, or the end of the memory
    std::uint64_t entries = 0;
    std::uint64_t lines = 0;  // physical lines ended in the chunk
    std::size_t first = 0;    // index of its first entry
    unsigned int lineBase = 0;
    unsigned int endWrap = 0;  // the wrap counter after the chunk
    bool extended = false;
    std::vector<XLineInfo> kept;  // the entries when few, line numbers from 0
};

// Calls f(lf) for every line feed in [from, to), in order; 64 bytes at a time where the
// processor has SSE2.
template <typename F>
inline void forEachLineFeed(const char* from, const char* to, F&& f) {
    const char* p = from;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const auto mask = [&lineFeed](const char* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return static_cast<std::uint64_t>(
            static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed))));
    };
    while (to - p >= 64) {
        std::uint64_t m = mask(p) | mask(p + 16) << 16 | mask(p + 32) << 32 | mask(p + 48) << 48;
        while (m != 0) {
            f(p + __builtin_ctzll(m));
            m &= m - 1;
        }
        p += 64;
    }
#endif
    while (p < to) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(to - p)));
        if (lf == nullptr) break;
        f(lf);
        p = lf + 1;
    }
}

// The entries of [s.cur, until) as step() cuts them, written to out (at most room) or only
// counted. A line that ends with a line feed within the maximum is taken whole here (what
// step() does with it); longer lines and the last one without a line feed go through step().
// While counting, the entries are also kept in *keep as long as there are at most keepMax of
// them (long lines: a second scan would cost more than the copy); then keep becomes null.
// The number of entries.
template <bool Wrap, bool Put>
std::uint64_t chunkEntries(Scan& s, const char* until, const ByteTables& t, XLineInfo* out,
                           std::uint64_t room, std::vector<XLineInfo>*& keep, std::size_t keepMax) {
    std::uint64_t n = 0;
    XLineInfo scratch;
    const auto kept = [&] {
        if (Put || keep == nullptr) return;
        if (keep->size() < keepMax) {
            keep->push_back(scratch);
        } else {
            std::vector<XLineInfo>().swap(*keep);
            keep = nullptr;
        }
    };
    forEachLineFeed(s.cur, until, [&](const char* lf) {
        const auto d = static_cast<std::uint64_t>(lf - s.cur);
        if (d <= s.max) {
            if (n >= room) return;
            if (Put || keep != nullptr) {
                XLineInfo& li = Put ? out[n] : scratch;
                li.posMemory = static_cast<std::uint64_t>(s.cur - s.start);
                li.len = static_cast<unsigned int>(d > 0 && lf[-1] == '\r' ? d - 1 : d);
                li.lenWithLineEnd = static_cast<unsigned int>(d + 1);
                li.lineNumber = s.lineCounter;
                li.wrapIndex = Wrap ? static_cast<int>(s.wrapCounter) : -1;
                li.endsLine = true;
                kept();
            }
            ++n;
            ++s.lineCounter;
            if (Wrap) s.wrapCounter = 0;
            s.cur = lf + 1;
            return;
        }
        // The line feed ends the last piece, so the pieces stop right after it.
        while (s.cur <= lf && n < room && step(s, Put ? out[n] : scratch, Wrap, t)) {
            kept();
            ++n;
        }
    });
    while (s.cur < until && n < room && step(s, Put ? out[n] : scratch, Wrap, t)) {
        kept();
        ++n;
    }
    return n;
}

// Set bits, without a library call where the processor's own instruction is not assumed.
inline std::uint64_t bitCount(std::uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (m * 0x0101010101010101ull) >> 56;
}

// The entries that end in the 64 bytes at p, whose line feeds m (feeds of them) holds, counted
// from s.cur: a line longer than the maximum, seen at the first of them, is cut into pieces as
// step() cuts it.
inline std::uint64_t blockEntries(Scan& s, const char* p, std::uint64_t m, std::uint64_t feeds,
                                  const ByteTables& t) {
    std::uint64_t n = feeds;
    const char* first = p + __builtin_ctzll(m);
    if (static_cast<std::uint64_t>(first - s.cur) > s.max) {
        std::vector<XLineInfo>* none = nullptr;
        n += chunkEntries<true, false>(s, first + 1, t, nullptr, UINT64_MAX, none, 0) - 1;
    }
    s.cur = p + 64 - __builtin_clzll(m);
    return n;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define VEK_COUNT_AVX2 1
std::atomic<bool> wideCountWanted{true};

bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
}

// The line feeds of 64 bytes as bits.
__attribute__((target("avx2"))) inline std::uint64_t lineFeeds64(const char* q) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
    const auto l = static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lineFeed)));
    const auto h = static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lineFeed)));
    return static_cast<std::uint64_t>(l) | static_cast<std::uint64_t>(h) << 32;
}

// countEntriesIn's 64-byte steps in two 32-byte compares, with the processor's own bit counts.
__attribute__((target("avx2,popcnt"))) std::uint64_t countWide(Scan& s, const ByteTables& t) {
    std::uint64_t n = 0;
    for (const char* p = s.cur; s.end - p >= 64; p += 64) {
        const std::uint64_t m = lineFeeds64(p);
        if (m != 0)
            n += blockEntries(s, p, m, static_cast<std::uint64_t>(__builtin_popcountll(m)), t);
    }
    return n;
}
#endif

// The number of entries of [s.cur, s.end), as chunkEntries counts them: the line feeds of 64
// bytes are counted at once, and only a line longer than the maximum (seen at its line feed,
// the first of its 64 bytes) is cut into pieces as step() cuts it.
std::uint64_t countEntriesIn(Scan& s, const ByteTables& t) {
    std::uint64_t n = 0;
    std::vector<XLineInfo>* none = nullptr;
#if defined(VEK_COUNT_AVX2)
    static const bool wide = processorHasAvx2();
    if (s.max >= 64 && wide && wideCountWanted.load(std::memory_order_relaxed)) {
        // The 64-byte steps move s.cur; the rest is counted from where they stopped.
        const std::uint64_t blocks = countWide(s, t);
        return blocks + chunkEntries<true, false>(s, s.end, t, nullptr, UINT64_MAX, none, 0);
    }
#endif
#if defined(__SSE2__)
    if (s.max >= 64) {
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const auto mask = [&lineFeed](const char* q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            return static_cast<std::uint64_t>(
                static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lineFeed))));
        };
        for (const char* p = s.cur; s.end - p >= 64; p += 64) {
            const std::uint64_t m =
                mask(p) | mask(p + 16) << 16 | mask(p + 32) << 32 | mask(p + 48) << 48;
            if (m != 0) n += blockEntries(s, p, m, bitCount(m), t);
        }
    }
#endif
    return n + chunkEntries<true, false>(s, s.end, t, nullptr, UINT64_MAX, none, 0);
}

enum class Built { Done, Serial, Fault, Cancelled, Changed };

// The entries of [from, end) counted in chunks of chunkBytes (0: kDefaultChunk) on the pool, for
// memories of at least kParallelChunks chunks: each chunk but the first starts just after the
// first line feed of its window, so its lines are cut as in one pass. Guarded; false on a read
// fault.
bool countInChunks(const char* start, const char* from, const char* end, std::uint64_t max,
                   std::uint64_t chunkBytes, const ByteTables& t, std::uint64_t& count) {
    const std::uint64_t chunk = chunkBytes > 0 ? chunkBytes : kDefaultChunk;
    const auto size = static_cast<std::uint64_t>(end - start);
    const auto bytes = static_cast<std::uint64_t>(end - from);
    const int helpers = QThreadPool::globalInstance()->maxThreadCount() - 1;
    const std::uint64_t chunks =
        helpers > 0 && bytes / kParallelChunks >= chunk ? bytes / chunk : 1;
    std::vector<const char*> begins(static_cast<std::size_t>(chunks) + 1, end);
    begins[0] = from;
    if (!guardedRead(start, size, [&] {
            for (std::uint64_t k = 1; k < chunks; ++k) {
                const char* window = from + k * chunk - 1;
                const auto* lf = static_cast<const char*>(
                    std::memchr(window, '\n', static_cast<std::size_t>(end - window)));
                begins[k] = lf != nullptr ? lf + 1 : end;
            }
        }))
        return false;
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(chunks), 0);
    std::atomic<bool> fault{false};
    runChunks(static_cast<std::size_t>(chunks), helpers,
              [&](std::size_t k) {
                  // A chunk whose window holds no line feed was taken by the one before.
                  const char* to = std::max(begins[k], begins[k + 1]);
                  Scan s{start, begins[k], to, max, 0, 0, false};
                  if (!guardedRead(start, size, [&] { counts[k] = countEntriesIn(s, t); })) {
                      fault = true;
                      return false;
                  }
                  return true;
              },
              {});
    count = 0;
    for (const std::uint64_t c : counts) count += c;
    return !fault;
}

// The entries from s.cur to the end, equal to those of the one-pass scan: every chunk but the
// first starts just after a line feed, so its lines are cut as in one pass, and its line
// numbers follow from the lines ended in the chunks before. The chunks are counted in
// parallel, the entries allocated once, their pages faulted in and then filled in parallel,
// each thread on its own part; chunks of few entries keep them from the count and are only
// copied. Serial when the memory does not split into two chunks.
Built buildInChunks(Scan& s, bool wrap, std::uint64_t chunkBytes, int helpers, const ByteTables& t,
                    const XLineReaderDA::ProgressHook& progress, std::vector<XLineInfo>& out) {
    const auto size = static_cast<std::uint64_t>(s.end - s.start);
    const Scan at = s;
    const auto bytes = static_cast<std::uint64_t>(at.end - at.cur);
    const std::uint64_t count = bytes / chunkBytes + (bytes % chunkBytes != 0 ? 1 : 0);
    if (count < 2) return Built::Serial;
    std::vector<Chunk> chunks(static_cast<std::size_t>(count));
    // A system call per chunk pays only for large chunks.
    const bool populate = chunkBytes >= kPopulateFrom;
    // Chunk j begins just after the first line feed in its window, which starts one byte before
    // its nominal start (so a chunk never begins with its own line feed) and ends where the
    // next window starts; without a line feed there the chunk is empty and its bytes belong to
    // the chunk before. Both searches below read the memory: only under a guard.
    const auto nominalStart = [&](std::uint64_t j) { return at.cur + j * chunkBytes; };
    // The first line feed in window j; null for none.
    const auto lineFeedIn = [&](std::uint64_t j) -> const char* {
        const char* from = nominalStart(j) - 1;
        const char* to = j + 1 < count ? nominalStart(j + 1) - 1 : at.end;
        return static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    };
    // The end of a chunk: just after the first line feed from the next window on. Only chunks
    // that are not empty look, so every byte is searched at most twice.
    const auto endOf = [&](std::uint64_t k) {
        if (k + 1 >= count) return at.end;
        const char* from = nominalStart(k + 1) - 1;
        const auto* lf = static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>(at.end - from)));
        return lf != nullptr ? lf + 1 : at.end;
    };

    std::atomic<bool> fault{false};
    std::atomic<bool> changed{false};
    std::atomic<std::uint64_t> counted{0};
    std::atomic<std::uint64_t> filled{0};
    const auto before = static_cast<std::uint64_t>(at.cur - at.start);
    std::function<bool()> tick;
    if (progress) tick = [&] { return progress(before + (counted.load() + filled.load()) / 2); };
    // The first chunk may start inside a wrapped line.
    const auto scanOf = [&](std::size_t k, unsigned int lineBase) {
        return Scan{at.start, chunks[k].begin, at.end,
                    at.max,   lineBase,        k == 0 ? at.wrapCounter : 0u,
                    false};
    };

    bool ran = runChunks(
        chunks.size(), helpers,
        [&](std::size_t k) {
            Chunk& c = chunks[k];
            const char* nominal = nominalStart(k);
            const std::uint64_t nominalBytes =
                std::min<std::uint64_t>(chunkBytes, static_cast<std::uint64_t>(at.end - nominal));
            std::uint64_t n = 0;
            Scan cs = at;
            std::vector<XLineInfo>* keep = &c.kept;
            const std::size_t keepMax = static_cast<std::size_t>(nominalBytes / 1024) + 16;
            if (!guardedRead(at.start, size, [&] {
                    const char* lf = k == 0 ? nullptr : lineFeedIn(k);
                    c.begin = k == 0 ? at.cur : lf != nullptr ? lf + 1 : at.end;
                    c.end = k == 0 || lf != nullptr ? endOf(k) : at.end;
                    cs = scanOf(k, 0);
                    n = wrap ? chunkEntries<true, false>(cs, c.end, t, nullptr, UINT64_MAX, keep,
                                                         keepMax)
                             : chunkEntries<false, false>(cs, c.end, t, nullptr, UINT64_MAX, keep,
                                                          keepMax);
                })) {
                fault = true;
                return false;
            }
            c.entries = n;
            c.lines = cs.lineCounter;
            c.endWrap = cs.wrapCounter;
            c.extended = cs.wrappedExtended;
            counted += nominalBytes;
            return true;
        },
        tick);
    if (fault) return Built::Fault;
    if (!ran) return Built::Cancelled;

    std::uint64_t total = 0;
    std::uint64_t line = at.lineCounter;
    for (Chunk& c : chunks) {
        c.first = static_cast<std::size_t>(total);
        c.lineBase = static_cast<unsigned int>(line);
        total += c.entries;
        line += c.lines;
    }
    if (total >= out.max_size()) return Built::Serial;
    // Fresh memory costs more than the scan: first touches are page faults. The entries get
    // huge pages where the system has them, and each thread faults in its own chunk's part.
    out.reserve(static_cast<std::size_t>(total));
    platform::adviseHugePages(out.data(), out.capacity() * sizeof(XLineInfo));
    ran = runChunks(
        chunks.size(), helpers,
        [&](std::size_t k) {
            const Chunk& c = chunks[k];
            if (populate)
                platform::populateForWrite(out.data() + c.first, c.entries * sizeof(XLineInfo));
            return true;
        },
        tick);
    if (!ran) return Built::Cancelled;
    out.resize(static_cast<std::size_t>(total));

    ran = runChunks(
        chunks.size(), helpers,
        [&](std::size_t k) {
            Chunk& c = chunks[k];
            XLineInfo* dst = out.data() + c.first;
            if (c.kept.size() == c.entries) {
                for (std::size_t i = 0; i < c.kept.size(); ++i) {
                    dst[i] = c.kept[i];
                    dst[i].lineNumber += c.lineBase;
                }
                std::vector<XLineInfo>().swap(c.kept);
                filled += static_cast<std::uint64_t>(c.end - c.begin);
                return true;
            }
            Scan cs = scanOf(k, c.lineBase);
            std::uint64_t n = 0;
            std::vector<XLineInfo>* none = nullptr;
            if (!guardedRead(at.start, size, [&] {
                    n = wrap ? chunkEntries<true, true>(cs, c.end, t, dst, c.entries, none, 0)
                             : chunkEntries<false, true>(cs, c.end, t, dst, c.entries, none, 0);
                })) {
                fault = true;
                return false;
            }
            // The bytes changed since they were counted (written in place).
            if (n != c.entries || cs.cur != c.end) {
                changed = true;
                return false;
            }
            c.endWrap = cs.wrapCounter;
            filled += static_cast<std::uint64_t>(c.end - c.begin);
            return true;
        },
        tick);
    if (fault) return Built::Fault;
    if (changed) return Built::Changed;
    if (!ran || (progress && !progress(size))) return Built::Cancelled;

    s.cur = at.end;
    s.lineCounter = chunks.back().lineBase + static_cast<unsigned int>(chunks.back().lines);
    for (const Chunk& c : chunks)
        if (c.end > c.begin) s.wrapCounter = c.endWrap;
    for (const Chunk& c : chunks) s.wrappedExtended = s.wrappedExtended || c.extended;
    return Built::Done;
}

// The entries from s.cur to the end appended to out: in chunks on the pool when the memory
// is large, else in one pass; the hook runs between guarded pieces, never while mapped bytes
// are read. On a fault or a cancel out is emptied.
XLineReaderDA::Scanned scanRest(Scan& s, std::uint64_t size, bool wrap, std::uint64_t chunkBytes,
                                const XLineReaderDA::ProgressHook& progress, const QString& name,
                                std::vector<XLineInfo>& out) {
    using Scanned = XLineReaderDA::Scanned;
    const ByteTables& t = tables();
    const char* const from = s.cur;
    const auto total = static_cast<std::uint64_t>(s.end - from);
    bool ok = true;
    const std::uint64_t chunk = chunkBytes > 0 ? chunkBytes : kDefaultChunk;
    const int helpers = QThreadPool::globalInstance()->maxThreadCount() - 1;
    if (helpers > 0 && total / kParallelChunks >= chunk) {
        switch (buildInChunks(s, wrap, chunk, helpers, t, progress, out)) {
        case Built::Done:
        case Built::Serial: break;
        case Built::Fault: ok = false; break;
        case Built::Cancelled: std::vector<XLineInfo>().swap(out); return Scanned::Cancelled;
        case Built::Changed:
            logWarningF("XLineReaderDA::createLineInfos, <<<$>>> changed while indexed, read again",
                        name);
            out.clear();
            break;
        }
    }

    if (ok && s.cur < s.end && total > 2 * kSample) {
        ok = guardedRead(s.start, size, [&] {
            scanTo(s, from + kSample, wrap, t, out);
            reserveFromSample(static_cast<std::uint64_t>(s.cur - from), total, out);
        });
    }
    while (ok && s.cur < s.end) {
        const char* until =
            static_cast<std::uint64_t>(s.end - s.cur) > kHookChunk ? s.cur + kHookChunk : s.end;
        ok = guardedRead(s.start, size, [&] { scanTo(s, until, wrap, t, out); });
        if (ok && progress && !progress(static_cast<std::uint64_t>(s.cur - s.start))) {
            std::vector<XLineInfo>().swap(out);
            return Scanned::Cancelled;
        }
    }
    if (!ok) {
        std::vector<XLineInfo>().swap(out);
        return Scanned::Fault;
    }
    return Scanned::Done;
}

const XLineInfo& defaultEntry() {
    static const XLineInfo entry;
    return entry;
}

}  // namespace

XLineReaderDA::XLineReaderDA() = default;

XLineReaderDA::XLineReaderDA(const AbstractMemory& memory, std::uint64_t maxLineLength,
                             bool buildIndex) {
    lineReader.setMemory(&memory, maxLineLength);
    if (buildIndex) arLines = createLineInfos(true);
}

XLineReaderDA::~XLineReaderDA() = default;

bool XLineReaderDA::openFile(const QString& path, std::uint64_t maxLineLength, bool buildIndex,
                             const ProgressHook& progress) {
    if (openedFromFile) {
        logErrorF("XLineReaderDA::openFile, <<<$>>> already mapped", path);
        return false;
    }
    openedFromFile = true;
    longestLineCache = 0;
    fileName = path;
    if (maxLineLength < 2) {
        logErrorF("XLineReaderDA::openFile, maxLineLength below 2, sz == $, <<<$>>>", maxLineLength,
                  path);
        return false;
    }
    fileMapper.setFileName(path);
    if (!fileMapper.mapReadOnly()) {
        logErrorF("XLineReaderDA::open, problems mapping file <$> !", path);
        return false;
    }
    if (fileMapper.length() == 0) return false;
    if (fileMapper.mem() == nullptr) {
        logErrorF("XLineReaderDA::open, mem() == nullptr, file <$> !", path);
        return false;
    }
    lineReader.setMemory(&fileMapper, maxLineLength);
    if (buildIndex) {
        std::vector<XLineInfo> entries;
        const bool built = scanEntries(true, progress, entries);
        arLines = std::move(entries);
        // False too when the file shrank while it was indexed.
        if (!built) return false;
        return true;
    }
    check_if_binary_file();
    return lineReader.memory != nullptr;
}

bool XLineReaderDA::openFile(const QFileInfo& info, std::uint64_t maxLineLength, bool buildIndex,
                             const ProgressHook& progress) {
    return openFile(info.absoluteFilePath(), maxLineLength, buildIndex, progress);
}

bool XLineReaderDA::openFileBytes(const QString& path, const AbstractMemory& memory,
                                  std::uint64_t maxLineLength, bool buildIndex) {
    if (openedFromFile) {
        logErrorF("XLineReaderDA::openFileBytes, <<<$>>> already mapped", path);
        return false;
    }
    longestLineCache = 0;
    fileName = path;
    if (maxLineLength < 2) {
        logErrorF("XLineReaderDA::openFileBytes, maxLineLength below 2, sz == $, <<<$>>>",
                  maxLineLength, path);
        return false;
    }
    if (memory.mem() == nullptr || memory.length() == 0) return false;
    lineReader.setMemory(&memory, maxLineLength);
    if (buildIndex) {
        std::vector<XLineInfo> entries;
        const bool built = scanEntries(true, {}, entries);
        arLines = std::move(entries);
        return built;
    }
    check_if_binary_file();
    return lineReader.memory != nullptr;
}

void XLineReaderDA::setMemory(const AbstractMemory& memory, std::uint64_t maxLineLength) {
    lineReader.setMemory(&memory, maxLineLength);
    openedFromFile = false;
}

bool XLineReaderDA::re_load(std::uint64_t maxLineLength, const ProgressHook& progress) {
    lineCounter = 0;
    wrapCounter = 0;
    if (openedFromFile && (!fileMapper.isMapped() || lineReader.memory == nullptr)) {
        logErrorF("XLineReaderDA::re_load, !fileMapper.isMapped()");
        return false;
    }
    lineReader.seekHome();
    lineReader.setMaxLineLength(maxLineLength);
    longestLineCache = 0;
    std::vector<XLineInfo> entries;
    const bool built = scanEntries(true, progress, entries);
    arLines = std::move(entries);
    return built && lineReader.memory != nullptr;
}

std::vector<XLineInfo> XLineReaderDA::createLineInfos(bool wrapAtDelimiters) {
    std::vector<XLineInfo> result;
    scanEntries(wrapAtDelimiters, {}, result);
    return result;
}

bool XLineReaderDA::scanEntries(bool wrapAtDelimiters, const ProgressHook& progress,
                                std::vector<XLineInfo>& out) {
    out.clear();
    binaryFile = false;
    if (lineReader.memory == nullptr) return true;

    const ByteTables& t = tables();
    Scan s{lineReader.pMem, lineReader.pCur, lineReader.pEnd,    lineReader.maxLength,
           lineCounter,     wrapCounter,     wrappedUtf8Extended};
    const std::uint64_t size = lineReader.getMemorySize();
    bool binary = false;
    const bool ok = guardedRead(s.start, size, [&] { binary = looksBinary(s.start, size, t); });
    const Scanned end = ok ? scanRest(s, size, wrapAtDelimiters, parallelChunk, progress,
                                      lineReader.memoryName(), out)
                           : Scanned::Fault;
    if (end == Scanned::Cancelled) return false;
    if (end == Scanned::Fault) {
        memoryFault("XLineReaderDA::createLineInfos");
        return false;
    }
    binaryFile = binary;
    lineReader.pCur = s.cur;
    lineCounter = s.lineCounter;
    wrapCounter = s.wrapCounter;
    wrappedUtf8Extended = s.wrappedExtended;
    return true;
}

void XLineReaderDA::setWideCount(bool on) {
#if defined(VEK_COUNT_AVX2)
    wideCountWanted.store(on, std::memory_order_relaxed);
#else
    (void)on;
#endif
}

bool XLineReaderDA::countEntries(std::uint64_t& count) {
    count = 0;
    binaryFile = false;
    if (lineReader.memory == nullptr) return true;
    const ByteTables& t = tables();
    const char* bytes = lineReader.pMem;
    const std::uint64_t size = lineReader.getMemorySize();
    bool binary = false;
    if (!guardedRead(bytes, size, [&] { binary = looksBinary(bytes, size, t); }) ||
        !countInChunks(bytes, bytes, bytes + size, lineReader.maxLength, parallelChunk, t, count)) {
        count = 0;
        memoryFault("XLineReaderDA::countEntries");
        return false;
    }
    binaryFile = binary;
    return true;
}

XLineReaderDA::Scanned XLineReaderDA::indexBytes(
    const char* bytes, std::uint64_t size, std::uint64_t maxLineLength, std::uint64_t headBytes,
    const ProgressHook& progress, std::vector<XLineInfo>& out, bool& wrappedExtended) {
    out.clear();
    wrappedExtended = false;
    if (bytes == nullptr || size == 0 || maxLineLength < 2) return Scanned::Done;
    Scan s{bytes, bytes, bytes + size, maxLineLength, 0, 0, false};
    Scanned end = Scanned::Done;
    if (headBytes > 0 && headBytes < size) {
        if (!guardedRead(bytes, size, [&] { scanTo(s, bytes + headBytes, true, tables(), out); })) {
            std::vector<XLineInfo>().swap(out);
            end = Scanned::Fault;
        }
    } else {
        end = scanRest(s, size, true, 0, progress, QString(), out);
    }
    wrappedExtended = s.wrappedExtended;
    return end;
}

bool XLineReaderDA::indexHead(std::uint64_t maxLineLength, std::uint64_t headBytes) {
    arLines.clear();
    longestLineCache = 0;
    if (lineReader.memory == nullptr) return false;
    const char* bytes = lineReader.pMem;
    const std::uint64_t size = lineReader.getMemorySize();
    bool binary = false;
    bool extended = false;
    std::vector<XLineInfo> head;
    if (!guardedRead(bytes, size, [&] { binary = looksBinary(bytes, size, tables()); }) ||
        indexBytes(bytes, size, maxLineLength, headBytes, {}, head, extended) != Scanned::Done) {
        memoryFault("XLineReaderDA::indexHead");
        return false;
    }
    binaryFile = binary;
    adoptIndex(std::move(head), maxLineLength, extended);
    return true;
}

void XLineReaderDA::adoptIndex(std::vector<XLineInfo>&& entries, std::uint64_t maxLineLength,
                               bool wrappedExtended) {
    arLines = std::move(entries);
    longestLineCache = 0;
    lineReader.setMaxLineLength(maxLineLength);
    wrappedUtf8Extended = wrappedExtended;
    // The read position goes behind the last entry, where a scan that built them would stop.
    if (lineReader.memory != nullptr) {
        lineReader.pCur = arLines.empty()
                              ? lineReader.pMem
                              : lineReader.pMem + arLines.back().posMemory +
                                    std::max(arLines.back().len, arLines.back().lenWithLineEnd);
        if (lineReader.pCur > lineReader.pEnd) lineReader.pCur = lineReader.pEnd;
    }
    const XLineInfo last = arLines.empty() ? XLineInfo() : arLines.back();
    lineCounter = arLines.empty() ? 0 : last.lineNumber + (last.endsLine ? 1 : 0);
    wrapCounter =
        last.endsLine || last.wrapIndex < 0 ? 0 : static_cast<unsigned int>(last.wrapIndex) + 1;
}

void XLineReaderDA::setParallelChunkSize(std::uint64_t bytes) { parallelChunk = bytes; }

unsigned int XLineReaderDA::create_internal_line_infos() {
    arLines = createLineInfos(true);
    return static_cast<unsigned int>(arLines.size());
}

void XLineReaderDA::check_if_binary_file() {
    if (lineReader.memory == nullptr) return;
    const char* p = lineReader.pMem;
    const std::uint64_t size = lineReader.getMemorySize();
    bool binary = false;
    if (!guardedRead(p, size, [&] { binary = looksBinary(p, size, tables()); })) {
        memoryFault("XLineReaderDA::check_if_binary_file");
        return;
    }
    if (binary) binaryFile = true;
}

bool XLineReaderDA::nextLineStruct(XLineInfo& info, bool wrapAtDelimiters, unsigned int) {
    if (lineReader.memory == nullptr) {
        info = XLineInfo();
        return false;
    }
    Scan s{lineReader.pMem, lineReader.pCur, lineReader.pEnd,    lineReader.maxLength,
           lineCounter,     wrapCounter,     wrappedUtf8Extended};
    bool more = false;
    if (!guardedRead(s.start, lineReader.getMemorySize(),
                     [&] { more = step(s, info, wrapAtDelimiters, tables()); })) {
        memoryFault("XLineReaderDA::nextLineStruct");
        return false;
    }
    lineReader.pCur = s.cur;
    lineCounter = s.lineCounter;
    wrapCounter = s.wrapCounter;
    wrappedUtf8Extended = s.wrappedExtended;
    return more;
}

void XLineReaderDA::seekHome() {
    lineReader.seekHome();
    lineCounter = 0;
    wrapCounter = 0;
    wrappedUtf8Extended = false;
}

void XLineReaderDA::closeFile() {
    if (openedFromFile && fileMapper.isMapped()) {
        unmapUnlessHeld();
        lineReader.releaseMemory();
    }
}

void XLineReaderDA::unmapUnlessHeld() {
    if (bytesHeld.load() == 0 && fileMapper.isMapped()) fileMapper.unMap();
}

bool XLineReaderDA::isOpen() const {
    return openedFromFile ? fileMapper.isMapped() && lineReader.memory != nullptr : true;
}

const XLineInfo& XLineReaderDA::lineInfoAt(unsigned int index) const {
    return index < arLines.size() ? arLines[index] : defaultEntry();
}

XLineInfo XLineReaderDA::lineInfoAtRamPos(int pos) {
    // Widened with its sign: a negative position matches nothing.
    const auto p = static_cast<std::uint64_t>(static_cast<std::int64_t>(pos));
    // Positions strictly rise and an entry ends at or before the next one starts, so only
    // the last entry starting at or before p and the one before it can hold p; the earlier
    // one wins where two wrapped pieces share a byte.
    auto it =
        std::upper_bound(arLines.begin(), arLines.end(), p,
                         [](std::uint64_t v, const XLineInfo& li) { return v < li.posMemory; });
    if (it == arLines.begin()) return XLineInfo();
    --it;
    if (it != arLines.begin() && (it - 1)->isInRange(p)) return *(it - 1);
    if (it->isInRange(p)) return *it;
    return XLineInfo();
}

QString XLineReaderDA::lineAtRamPos(int pos) {
    const XLineInfo li = lineInfoAtRamPos(pos);
    if (!li.isValid()) return QString();
    return lineAt(li);
}

const char* XLineReaderDA::copyOut(const XLineInfo& li, bool intoLineBuffer, const char* who) {
    char* target = nullptr;
    if (intoLineBuffer && lineReader.pLine != nullptr && li.len <= lineReader.maxLength) {
        target = lineReader.pLine;
    } else {
        // Joined paragraph entries may be longer than the line buffer.
        if (copyBuffer.size() < static_cast<std::size_t>(li.len) + 1)
            copyBuffer.resize(static_cast<std::size_t>(li.len) + 1);
        target = copyBuffer.data();
    }
    const char* source = lineReader.pMem + li.posMemory;
    const std::size_t n = li.len;
    if (!guardedRead(lineReader.pMem, lineReader.getMemorySize(),
                     [&] { std::memcpy(target, source, n); })) {
        memoryFault(who);
        return nullptr;
    }
    target[n] = '\0';
    return target;
}

namespace {
// The entry's text by the one rule for a leading byte-order mark.
QString utf8Text(XLineInfo li, const char* bytes) {
    skipByteOrderMark(bytes, li);
    return fromUtf8KeepingMark(bytes, static_cast<int>(li.len));
}
}  // namespace

QString XLineReaderDA::lineAt(unsigned int index) {
    if (index >= arLines.size()) {
        logErrorF("XLineReaderDA::lineAt, index:$, allowed range:0-$", index, arLines.size());
        return QString();
    }
    XLineInfo li = arLines[index];
    const char* bytes = checkedLineBytes(li, false);
    if (bytes == nullptr) return QString();
    if (!binaryFile) return utf8Text(li, bytes);
    skipByteOrderMark(bytes, li);
    QString text(static_cast<int>(li.len), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned int i = 0; i < li.len; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b < 0x20 || b >= 0x80) ? QLatin1Char('.') : QLatin1Char(static_cast<char>(b));
    }
    return text;
}

QString XLineReaderDA::lineAt(const XLineInfo& li) {
    const char* bytes = checkedLineBytes(li, true);
    return bytes == nullptr ? QString() : utf8Text(li, bytes);
}

// Both ends of the entry inside the memory; a failing end is logged under the caller's name
// (tag marks the far end's line; showEntry adds the entry itself).
bool XLineReaderDA::entryInMemory(const XLineInfo& li, const char* caller, const char* tag,
                                  bool showEntry) {
    if (!lineReader.isValidPos(li.posMemory)) {
        logErrorF("$, !lineReader.isValidPos(li.posMemory), pos:$", caller, li.posMemory);
        return false;
    }
    const std::uint64_t last = li.posMemory + li.len - 1;
    if (!lineReader.isValidPos(last)) {
        logErrorF("$,$, !lineReader.isValidPos(li.posMemory), pos:$, get_max pos:$", caller, tag,
                  last, lineReader.getMemorySize());
        if (showEntry) logErrorF(4, "li:$", li.toString());
        return false;
    }
    return true;
}

// The entry's bytes after checking both ends against the memory; null for an empty entry or
// one outside it (logged; showEntry adds the entry itself to the log).
const char* XLineReaderDA::checkedLineBytes(const XLineInfo& li, bool showEntry) {
    if (li.len == 0) return nullptr;
    if (!entryInMemory(li, "XLineReaderDA::lineAt", "B", showEntry)) return nullptr;
    return copyOut(li, false, "XLineReaderDA::lineAt");
}

const char* XLineReaderDA::cStringAt(const XLineInfo& li) {
    static const char empty[1] = {'\0'};
    if (li.len == 0) return empty;
    if (!entryInMemory(li, "XLineReaderDA::cStringAt", "C", false)) return empty;
    const char* bytes = copyOut(li, true, "XLineReaderDA::cStringAt");
    return bytes != nullptr ? bytes : empty;
}

QString XLineReaderDA::midString(unsigned int posStart, unsigned int posEnd) {
    const bool hadMemory = lineReader.memory != nullptr;
    QString text = lineReader.midString(posStart, posEnd);
    checkReaderFault(hadMemory);
    return text;
}

XUTF8_Detector XLineReaderDA::detect_UTF8(std::uint64_t n) {
    const bool hadMemory = lineReader.memory != nullptr;
    XUTF8_Detector detector = lineReader.detect_UTF8(n);
    checkReaderFault(hadMemory);
    return detector;
}

std::uint64_t XLineReaderDA::longestLine() {
    if (longestLineCache == 0) {
        std::uint64_t longest = 0;
        for (const XLineInfo& li : arLines) longest = std::max<std::uint64_t>(longest, li.len);
        longestLineCache = longest;
    }
    return longestLineCache;
}

std::uint64_t XLineReaderDA::countAllBytes() { return openedFromFile ? fileMapper.length() : 0; }

const char* XLineReaderDA::getMemory() const {
    // Dropped after a fault, the bytes may stay mapped for a while (holdBytes).
    return openedFromFile && fileMapper.isMapped() && lineReader.memory != nullptr
               ? fileMapper.mem()
               : nullptr;
}

const char* XLineReaderDA::indexedBytes() const {
    if (openedFromFile) return getMemory();
    return lineReader.memory != nullptr ? lineReader.pMem : nullptr;
}

int XLineReaderDA::file_to_screen(unsigned int index) const {
    if (index >= arLines.size()) {
        logErrorF("XLineReaderDA::file_to_screen, range problem, index >= arLines.size(), $ >=$",
                  index, arLines.size());
        return -1;
    }
    // Line numbers of one index rise by one from line to line; built from the start they
    // begin at 0, and the count of new line numbers is the entry's own number.
    if (arLines.front().lineNumber == 0) return static_cast<int>(arLines[index].lineNumber);
    int count = 0;
    unsigned int highest = 0;
    for (unsigned int i = 0; i <= index; ++i) {
        if (arLines[i].lineNumber > highest) {
            highest = arLines[i].lineNumber;
            ++count;
        }
    }
    return count;
}

QString XLineReaderDA::toString(bool detailed) {
    if (fileName.isEmpty()) return QStringLiteral("file ???");
    if (openedFromFile && !isOpen()) return QStringLiteral("not open (XLineReaderDA)");
    if (!detailed) return xprintF("lines:$", arLines.size());
    std::uint64_t total = 0;
    std::uint64_t inLines = 0;
    for (const XLineInfo& li : arLines) {
        total += li.lenWithLineEnd;
        inLines += li.len;
    }
    return xprintF("lines:$, bytesTotal:$, bytesInLines:$, longestLine:$", arLines.size(),
                   format1000(static_cast<qint64>(total)), format1000(static_cast<qint64>(inLines)),
                   longestLine());
}

void XLineReaderDA::memoryFault(const char* where) {
    logErrorF("$, <<<$>>> cannot be read any more (file shrunk?), index dropped", where,
              lineReader.memoryName());
    // clear() keeps the storage: a caller may still walk the entries by iterator.
    arLines.clear();
    longestLineCache = 0;
    lineReader.releaseMemory();
    unmapUnlessHeld();
}

void XLineReaderDA::checkReaderFault(bool hadMemory) {
    if (!hadMemory || lineReader.memory != nullptr) return;
    arLines.clear();
    longestLineCache = 0;
    unmapUnlessHeld();
}

}  // namespace vek
