/*
 * Produces pseudo-random numbers with the MT19937 Mersenne Twister and shapes them into integers,
 * doubles, characters, byte arrays and text. The class draws through genrand_int32, which renews
 * the whole state block when it is used up and hands out one word a call. The draw methods are
 * const yet advance the object's state, so threads using one object need a lock around it.
 * randString and randLine write to one buffer, each overwriting the last result. The gRand
 * functions use the C library's generator instead and share no state with the class.
 */
#include "vek/MersenneTwister.h"

#include "vek/inline/Logger_inline.h"
#include "vek/ExitHandling.h"
#include "vek/VekTime.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <ctime>

namespace vek {

namespace {
const char* const kSource = "tools/rand/MersenneTwister";

// Draws with a zero range width or an empty source would divide by zero.
[[noreturn]] void broken(int line, const char* text) {
    nullPointerHandling(kSource, line, QString::fromLatin1(text));
    std::abort();  // not reached
}
}  // namespace

MersenneTwister::MersenneTwister(bool seedFromTime, size_t bufferSize) {
    mt_ = new uint32_t[N];
    mti_ = N + 1;
    static const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    // Needed even when the time seed follows, as it allocates init_key_, which the destructor
    // expects to be set. Without the time seed the fixed key makes each object repeat the same
    // sequence.
    init_by_array(key, 4);
    if (seedFromTime) init();
    bufferSize_ = bufferSize;
    bufRandString = new char[bufferSize_ > 0 ? bufferSize_ : 1]();
}

MersenneTwister::~MersenneTwister() {
    if (!mt_) nullPointerHandling(kSource, __LINE__, QStringLiteral("mt_ == NULL"));
    if (!init_key_) nullPointerHandling(kSource, __LINE__, QStringLiteral("init_key_ == NULL"));
    if (!bufRandString)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("bufRandString == NULL"));
    delete[] mt_;
    delete[] init_key_;
    delete[] bufRandString;
}

void MersenneTwister::init() { init_genrand(static_cast<uint32_t>(getMicroseconds())); }

void MersenneTwister::init_genrand(uint32_t s) {
    mt_[0] = s;
    // The loop ends with mti_ at N, which makes the next draw renew the whole block first.
    for (mti_ = 1; mti_ < N; ++mti_)
        mt_[mti_] =
            1812433253u * (mt_[mti_ - 1] ^ (mt_[mti_ - 1] >> 30)) + static_cast<uint32_t>(mti_);
    seed_ = s;
    seedKind_ = 256;
}

void MersenneTwister::init_by_array(const uint32_t* key, int length) {
    if (!key) nullPointerHandling(kSource, __LINE__, QStringLiteral("key == NULL"));
    if (length < 1) broken(__LINE__, "length < 1");
    init_genrand(19650218u);
    int i = 1, j = 0;
    // Runs for the longer of state and key, so that each key word is mixed in; a short key is
    // cycled through j.
    for (int k = (N > length ? N : length); k; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525u)) + key[j] +
                 static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Each step reads mt_[i - 1], so on wrapping the last word is carried to index 0 as
            // the predecessor of index 1.
            mt_[0] = mt_[N - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int k = N - 1; k; --k) {
        mt_[i] =
            (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mt_[0] = mt_[N - 1];
            i = 1;
        }
    }
    // A state of zeros would yield zeros forever; this bit rules that out.
    mt_[0] = 0x80000000u;

    // The key may be our own copy: copy before freeing.
    auto* copy = new uint32_t[static_cast<size_t>(length)];
    for (int n = 0; n < length; ++n) copy[n] = key[n];
    delete[] init_key_;
    init_key_ = copy;
    keyLength_ = length;
    seedKind_ = 1;
}

void MersenneTwister::resizeInternalStringBuffer(size_t n) {
    if (!bufRandString)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("bufRandString == NULL"));
    // Pointers handed out earlier by randString or randLine dangle from here on.
    delete[] bufRandString;
    bufferSize_ = n;
    bufRandString = new char[n > 0 ? n : 1]();
}

uint32_t MersenneTwister::genrand_int32() const {
    static const uint32_t mag01[2] = {0x0u, MATRIX_A};
    uint32_t y;
    if (mti_ >= N) {
        if (mti_ == N + 1) const_cast<MersenneTwister*>(this)->init_genrand(5489u);
        int kk = 0;
        for (; kk < N - M; ++kk) {
            y = (mt_[kk] & UPPER_MASK) | (mt_[kk + 1] & LOWER_MASK);
            mt_[kk] = mt_[kk + M] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        // kk + M would pass the end, so the offset M - N wraps round: kk = N - M reads mt_[0],
        // already renewed in this pass.
        for (; kk < N - 1; ++kk) {
            y = (mt_[kk] & UPPER_MASK) | (mt_[kk + 1] & LOWER_MASK);
            mt_[kk] = mt_[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        y = (mt_[N - 1] & UPPER_MASK) | (mt_[0] & LOWER_MASK);
        mt_[N - 1] = mt_[M - 1] ^ (y >> 1) ^ mag01[y & 0x1u];
        mti_ = 0;
    }
    // Tempering works on a copy; the stored word must stay as it is for the next renewal.
    y = mt_[mti_++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y;
}

int32_t MersenneTwister::genrand_int31() const {
    // Dropping a bit gives 0 to 2^31 - 1, so the remainders the callers take are not negative
    // either.
    return static_cast<int32_t>(genrand_int32() >> 1);
}

// 0 and 1 can both come out; genrand_real2 divides by 2^32 and so never reaches 1.
double MersenneTwister::genrand_real1() const { return genrand_int32() * (1.0 / 4294967295.0); }

double MersenneTwister::genrand_real2() const { return genrand_int32() * (1.0 / 4294967296.0); }

double MersenneTwister::genrand_real3() const {
    return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

double MersenneTwister::genrand_res53() const {
    // 27 high bits and 26 high bits join to 53, a double's precision: a * 2^26 + b, divided by
    // 2^53. The order of the two draws fixes the sequence.
    const uint32_t a = genrand_int32() >> 5;
    const uint32_t b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int MersenneTwister::nextInt(int n) const {
    if (n <= 0) broken(__LINE__, "nextInt, n <= 0");
    // Gives 0 to n - 1; low values are slightly likelier unless n is a power of two.
    return genrand_int31() % n;
}

int MersenneTwister::nextIntRange(int a, int b) const {
    // Width and sum in 32 bits, wrapping as the signed arithmetic of the original would.
    const auto width =
        static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u);
    if (width == 0) broken(__LINE__, "nextIntRange, b - a + 1 == 0");
    // Both ends count: a = 3 and b = 7 give width 5, r from 0 to 4 and a result from 3 to 7.
    const int32_t r = genrand_int31() % width;
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(r));
}

unsigned MersenneTwister::nextUINTRange(unsigned a, unsigned b) const {
    const uint32_t width = b - a + 1u;
    if (width == 0) broken(__LINE__, "nextUINTRange, b - a + 1 == 0");
    return a + static_cast<uint32_t>(genrand_int31()) % width;
}

// Remainders run from 0 to 10 and 6 to 10 give true, so true comes up in about 5 of 11 calls.
bool MersenneTwister::nextBool() const { return genrand_int31() % 11 > 5; }

char MersenneTwister::nextAsciiLetter(bool upper) const {
    const bool up = upper ? true : nextBool();
    return static_cast<char>((up ? 65 : 97) + genrand_int31() % 26);
}

double MersenneTwister::nextDoublePlusMinus() const {
    const double sign = (genrand_int31() % 11 < 6) ? -1.0 : 1.0;
    return sign * genrand_real1();
}

double MersenneTwister::nextDoubleRange(double lo, double hi) const {
    return lo + genrand_real1() * (hi - lo);
}

QChar MersenneTwister::next_greek_char() const { return QChar(0x391 + genrand_int31() % 57); }

QChar MersenneTwister::next_chin_char(bool narrow) const {
    if (narrow) return QChar(0x4F00 + genrand_int31() % 784);
    return QChar(0x400 + genrand_int31() % 0x9C00);
}

QChar MersenneTwister::next_unicode_char(QChar from, QChar to) const {
    const int width = int(to.unicode()) - int(from.unicode()) + 1;
    if (width <= 0) broken(__LINE__, "next_unicode_char, to < from");
    return QChar(static_cast<ushort>(from.unicode() + genrand_int31() % width));
}

QChar MersenneTwister::next_word_delimiter(const QString& s) const {
    if (s.isEmpty()) broken(__LINE__, "next_word_delimiter, s is empty");
    return s.at(genrand_int31() % s.length());
}

unsigned char MersenneTwister::nextByteIn(unsigned lo, unsigned hi) const {
    const uint32_t width = hi - lo + 1u;
    if (width == 0) broken(__LINE__, "fill, hi - lo + 1 == 0");
    return static_cast<unsigned char>(lo + static_cast<uint32_t>(genrand_int31()) % width);
}

void MersenneTwister::fillQByteArray(QByteArray& a, size_t count, unsigned lo, unsigned hi) const {
    if (count == 0) return;
    if (hi - lo + 1u == 0) broken(__LINE__, "fillQByteArray, hi - lo + 1 == 0");
    a.reserve(a.size() + static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) a.append(static_cast<char>(nextByteIn(lo, hi)));
}

QByteArray MersenneTwister::randQByteArray(size_t count, unsigned lo, unsigned hi) const {
    QByteArray a;
    fillQByteArray(a, count, lo, hi);
    return a;
}

void MersenneTwister::fillCharArray(char* buf, size_t n, unsigned lo, unsigned hi) const {
    if (!buf) nullPointerHandling(kSource, __LINE__, QStringLiteral("buf == NULL"));
    if (n == 0) broken(__LINE__, "fillCharArray, n == 0");
    // n counts the terminator: n = 5 gives 4 drawn bytes and a zero.
    for (size_t i = 0; i + 1 < n; ++i) buf[i] = static_cast<char>(nextByteIn(lo, hi));
    buf[n - 1] = 0;
}

size_t MersenneTwister::cutToBuffer(size_t len) const {
    // One byte is kept for the terminator: a buffer of 16 cuts a length of 20 to 15.
    const size_t max = bufferSize_ > 0 ? bufferSize_ - 1 : 0;
    if (len >= max) {
        if (len > max || bufferSize_ > 0)
            logWarningF("MersenneTwister::randString, len > MAX_RAND_STRING, cut to:$",
                        bufferSize_);
        len = max;
    }
    return len;
}

const char* MersenneTwister::randString(size_t len) const {
    len = cutToBuffer(len);
    for (size_t i = 0; i < len; ++i)
        bufRandString[i] = static_cast<char>(65 + genrand_int31() % 26);
    bufRandString[len] = 0;
    return bufRandString;
}

const char* MersenneTwister::randLine(size_t count, size_t maxWord, bool upper, char end) const {
    if (count == 0) broken(__LINE__, "randLine, count == 0");
    if (maxWord == 0) broken(__LINE__, "randLine, maxWord == 0");
    count = cutToBuffer(count);
    if (count == 0) {  // a buffer of one byte holds only the terminator
        bufRandString[0] = 0;
        return bufRandString;
    }
    auto wordLength = [&]() { return static_cast<size_t>(genrand_int31()) % maxWord + 1; };
    size_t c = wordLength();
    for (size_t i = 0; i + 1 < count; ++i) {
        // A space falls where i is a multiple of the current c, not c letters after the last one:
        // with c = 4 the first is at 4, and if c then becomes 3 the next is at 6. Index 0 is
        // exempt, or each line would start with a space.
        if (i == 0 || i % c != 0) {
            if (upper) {
                bufRandString[i] = static_cast<char>(65 + genrand_int31() % 26);
            } else {
                const bool lower = genrand_int31() % 11 < 6;
                bufRandString[i] = static_cast<char>((lower ? 97 : 65) + genrand_int31() % 26);
            }
        } else {
            bufRandString[i] = ' ';
            c = wordLength();
        }
    }
    // end takes the last of the count characters, so count = 6 gives 5 drawn characters, end and
    // the terminator.
    bufRandString[count - 1] = end;
    bufRandString[count] = 0;
    return bufRandString;
}

// --- the C library's generator ---

void gRandIni() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

int gRand(int n) {
    if (n == 0) broken(__LINE__, "gRand, n == 0");
    // Without an earlier gRandIni the C library starts from seed 1, so runs repeat.
    return std::rand() % n;
}

int gRand(int a, int b) {
    // b is excluded, unlike in nextIntRange: a = 3 and b = 7 give 3 to 6.
    const auto width = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    if (width == 0) broken(__LINE__, "gRand, b - a == 0");
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(std::rand() % width));
}

void gRandBuffer(char* buf, int len) {
    if (!buf) nullPointerHandling(kSource, __LINE__, QStringLiteral("buf == NULL"));
    // Bytes run from 0 to 254, and no terminator is added.
    for (int i = 0; i < len; ++i) buf[i] = static_cast<char>(std::rand() % 255);
}

QString gRandString(int count) {
    QString s;
    if (count <= 0) return s;
    s.reserve(count);
    for (int i = 0; i < count; ++i) s.append(QChar(65 + std::rand() % 26));
    return s;
}

}  // namespace vek
