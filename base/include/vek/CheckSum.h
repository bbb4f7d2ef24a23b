#pragma once
// One checksum job over one file: MD5, SHA-1 or SHA-256, computed in 64 KiB blocks over a
// read-only mapping with a run flag for cancelling and a percent counter for a progress bar.
// calc blocks and is meant for a pool thread; while it runs, only the two atomics the caller
// passed are shared. A static form computes a job at once.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cstdint>

class QCryptographicHash;

namespace vek {

class VEK_BASE_EXPORT CheckSum {
public:
    enum class ALGO : std::int32_t { NOT_DEFINED = 0, MD5 = 1, SHA1 = 2, SHA256 = 3 };

    enum class ERR : std::int32_t {
        NO_ERROR = 0,
        ALGO_NO_DEFINED = 1,
        STILL_CALCULATING = 2,
        CANCELLED = 3,
        FILE_NOT_EXIST = 4,
        FILE_OPEN = 5,
        CALCULATION = 6
    };

    CheckSum();
    CheckSum(const QFileInfo& file, ALGO algo);
    // A copy gets a hash object of its own (a fresh digest), never the other's.
    CheckSum(const CheckSum& other);
    CheckSum& operator=(const CheckSum& other);
    virtual ~CheckSum();

    // Set-ups; refused (with an ERROR line) while calc runs on this job, as are reset and
    // assignment.
    void set_file(const QFileInfo& file);
    void set_file_algo(const QFileInfo& file, ALGO algo);
    // Takes effect at the next set_file.
    void set_algo(ALGO algo) { algo_ = algo; }

    // Computes the checksum of the file; see the source for the outcomes.
    void calc(XAtomic<bool>& atomicRun, XAtomic<int>& atomicPercent);
    // Back to NO_ERROR with a fresh digest; file, algorithm and last checksum stay.
    void reset();

    const QByteArray& get_checksum() const { return checksum_; }
    ALGO get_algo() const { return algo_; }
    ERR get_error() const { return err_; }
    const QFileInfo& get_file() const { return file_; }
    std::uint64_t get_elapsed_time() const { return timeEnd_ - timeStart_; }
    std::uint64_t get_start_time() const { return timeStart_; }
    std::uint64_t get_end_time() const { return timeEnd_; }

    bool is_error(ERR err) const { return err_ == err; }
    bool is_cancelled() const { return err_ == ERR::CANCELLED; }
    bool isValid() const { return err_ == ERR::NO_ERROR && algo_ != ALGO::NOT_DEFINED; }
    explicit operator bool() const { return isValid(); }

    QString algo_as_string() const { return algo_to_string(algo_); }
    static QString algo_to_string(ALGO algo);
    static QString err_to_string(ERR err);

    // "err:NAME" unless a checksum is finished; else upper-case hex pairs.
    QString toString(bool blanks) const;
    // "ALGO [length] = {hex} in seconds sec", or the same "err:NAME".
    QString toStringFull(bool blanks) const;

    // A finished job computed at once by reading the file; it holds no hash object.
    static CheckSum get_checksum(const QString& path, ALGO algo);
    static CheckSum get_checksum(const QFileInfo& file, ALGO algo);

    static bool isDebug() { return atomicFlagDebug.get(); }
    static void setDebug(bool on) { atomicFlagDebug.set(on); }

private:
    bool refuseWhileRunning(const char* who, const QFileInfo* file) const;
    void setUp(const QFileInfo& file, ALGO algo);
    void releaseHash();
    // calc's end: the run flag cleared, the end time taken.
    void finish(XAtomic<bool>& atomicRun);

    static XAtomic<bool> atomicFlagDebug;

    std::uint64_t timeStart_ = 0;
    std::uint64_t timeEnd_ = 0;
    QCryptographicHash* pHash = nullptr;
    QFileInfo file_;
    ALGO algo_ = ALGO::NOT_DEFINED;
    QByteArray checksum_;
    ERR err_ = ERR::NO_ERROR;
    // Set for the whole of calc, so that a set-up from another thread can be refused.
    std::atomic<bool> running_{false};
};

}  // namespace vek
