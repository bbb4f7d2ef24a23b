#pragma once
// MT19937 pseudo-random generator with range draws, random characters, random texts and fills.
#include "vek/BaseExport.h"

#include <QChar>
#include <cstddef>
#include <cstdint>

class QByteArray;
class QString;

namespace vek {

class VEK_BASE_EXPORT MersenneTwister {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr uint32_t MATRIX_A = 0x9908B0DFu;
    static constexpr uint32_t UPPER_MASK = 0x80000000u;
    static constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

    // Seeded with the reference key; with seedFromTime a second seeding from the clock follows.
    explicit MersenneTwister(bool seedFromTime = false, size_t bufferSize = 0x10000);
    ~MersenneTwister();
    MersenneTwister(const MersenneTwister&) = delete;
    MersenneTwister& operator=(const MersenneTwister&) = delete;

    void init();
    void init_genrand(uint32_t s);
    void init_by_array(const uint32_t* key, int length);
    void resizeInternalStringBuffer(size_t n);

    uint32_t genrand_int32() const;
    int32_t genrand_int31() const;
    double genrand_real1() const;
    double genrand_real2() const;
    double genrand_real3() const;
    double genrand_res53() const;

    int32_t nextInt() const { return genrand_int31(); }
    double nextDouble() const { return genrand_real1(); }

    int nextInt(int n) const;
    int nextIntRange(int a, int b) const;
    unsigned nextUINTRange(unsigned a, unsigned b) const;
    bool nextBool() const;
    char nextAsciiLetter(bool upper) const;
    double nextDoublePlusMinus() const;
    double nextDoubleRange(double lo, double hi) const;
    QChar next_greek_char() const;
    QChar next_chin_char(bool narrow) const;
    QChar next_unicode_char(QChar from, QChar to) const;
    QChar next_word_delimiter(const QString& s) const;
    QChar next_sentence_delimiter(const QString& s) const { return next_word_delimiter(s); }

    void fillQByteArray(QByteArray& a, size_t count, unsigned lo, unsigned hi) const;
    QByteArray randQByteArray(size_t count, unsigned lo, unsigned hi) const;
    void fillCharArray(char* buf, size_t n, unsigned lo, unsigned hi) const;

    // Both return the internal text buffer; the next call on this object overwrites it.
    const char* randString(size_t len) const;
    const char* randLine(size_t count, size_t maxWord, bool upper, char end) const;

    size_t bufferSize() const { return bufferSize_; }
    uint32_t seed() const { return seed_; }
    int seedingKind() const { return seedKind_; }
    int keyLength() const { return keyLength_; }

private:
    unsigned char nextByteIn(unsigned lo, unsigned hi) const;
    size_t cutToBuffer(size_t len) const;

    size_t bufferSize_ = 0;
    mutable uint32_t* mt_ = nullptr;
    mutable int mti_ = N + 1;
    uint32_t* init_key_ = nullptr;
    int keyLength_ = 0;
    uint32_t seed_ = 0;
    int seedKind_ = 0;
    mutable char* bufRandString = nullptr;
};

// Over the C library's generator.
VEK_BASE_EXPORT void gRandIni();
VEK_BASE_EXPORT int gRand(int n);
VEK_BASE_EXPORT int gRand(int a, int b);  // [a, b)
VEK_BASE_EXPORT void gRandBuffer(char* buf, int len);
VEK_BASE_EXPORT QString gRandString(int count);

// The library's own reproducible generator (test data, random byte arrays); one thread at a
// time.
VEK_BASE_EXPORT MersenneTwister& libraryRandom();

}  // namespace vek
