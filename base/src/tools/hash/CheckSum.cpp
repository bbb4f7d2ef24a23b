/*
 * Computes the MD5, SHA1 or SHA256 of a file, either at once through get_checksum or as a job. For
 * a job, set_file_algo or set_file creates the hash object, calc feeds it the mapped file block by
 * block, and toString reads the result. Two atomics from the caller carry progress out and a
 * cancel request in. While calc runs, running_ makes the setters, reset and assignment refuse.
 * err_ decides whether a result is shown and whether calc may start.
 */
#include "vek/CheckSum.h"

#include "tools/xmem/RegularFileOpen.h"
#include "vek/FormatHelpers.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XFileMapper.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <QCryptographicHash>
#include <QFile>
#include <QThread>

#include <cstring>
#include <vector>

namespace vek {

namespace {

constexpr std::uint64_t blockSize = 65536;

QCryptographicHash::Algorithm map_algo(CheckSum::ALGO algo) {
    switch (algo) {
    case CheckSum::ALGO::MD5: return QCryptographicHash::Md5;
    case CheckSum::ALGO::SHA1: return QCryptographicHash::Sha1;
    case CheckSum::ALGO::SHA256: return QCryptographicHash::Sha256;
    // An unknown algo still gets a working hash, while algo_ keeps the value the caller gave.
    default:
        logErrorF("CheckSum::map_algo, algo ???? - set to MD5");
        return QCryptographicHash::Md5;
    }
}

// Lets get_checksum turn other values away before quietAlgo would map them to MD5.
bool isComputable(CheckSum::ALGO algo) {
    return algo == CheckSum::ALGO::MD5 || algo == CheckSum::ALGO::SHA1 ||
           algo == CheckSum::ALGO::SHA256;
}

// The toolkit's algorithm for a copy; no log line, the original already wrote one.
QCryptographicHash::Algorithm quietAlgo(CheckSum::ALGO algo) {
    if (algo == CheckSum::ALGO::SHA1) return QCryptographicHash::Sha1;
    if (algo == CheckSum::ALGO::SHA256) return QCryptographicHash::Sha256;
    return QCryptographicHash::Md5;
}

// Upper-case hex digits, a blank between bytes when asked.
QString hexText(const QByteArray& bytes, bool blanks) {
    return QString::fromLatin1(bytes.toHex(blanks ? ' ' : '\0').toUpper());
}

}  // namespace

// timeEnd_ copies timeStart_, so timeStart_ has to be declared first in the class. A fresh job
// thus shows no elapsed time.
CheckSum::CheckSum() : timeStart_(getMicroseconds()), timeEnd_(timeStart_) {}

CheckSum::CheckSum(const QFileInfo& file, ALGO algo) : CheckSum() { set_file_algo(file, algo); }

// A copy of a job whose calc runs stays fresh (see operator=).
CheckSum::CheckSum(const CheckSum& other) : CheckSum() { *this = other; }

CheckSum& CheckSum::operator=(const CheckSum& other) {
    if (this == &other) return *this;
    if (refuseWhileRunning("operator=", nullptr)) return *this;
    if (other.running_.load()) {
        logErrorF("CheckSum::operator=, the source's calc still runs - refused");
        return *this;
    }
    releaseHash();
    timeStart_ = other.timeStart_;
    timeEnd_ = other.timeEnd_;
    file_ = other.file_;
    algo_ = other.algo_;
    checksum_ = other.checksum_;
    err_ = other.err_;
    // The copy gets a new, empty hash; data already fed to the source is not carried over. A
    // finished result travels in checksum_.
    if (other.pHash != nullptr) pHash = new QCryptographicHash(quietAlgo(other.algo_));
    return *this;
}

CheckSum::~CheckSum() { releaseHash(); }

void CheckSum::releaseHash() {
    delete pHash;
    pHash = nullptr;
}

bool CheckSum::refuseWhileRunning(const char* who, const QFileInfo* file) const {
    if (!running_.load()) return false;
    // The hash object and the fields belong to the running calc; nothing may change now.
    // Only the caller's own file information is read here, never the job's.
    if (file != nullptr)
        logErrorF("CheckSum::$, <<<$>>> err == ERR::UNFINIHED, calc still runs - refused", who,
                  qt::toString(*file));
    else
        logErrorF("CheckSum::$, err == ERR::UNFINIHED, calc still runs - refused", who);
    return true;
}

void CheckSum::setUp(const QFileInfo& file, ALGO algo) {
    // A job in this state was set up but not completed by calc; it is reported and then replaced.
    if (err_ == ERR::STILL_CALCULATING && pHash != nullptr)
        logErrorF("CheckSum::set_file_algo, <<<$>>> err == ERR::UNFINIHED", qt::toString(file));
    releaseHash();
    const QCryptographicHash::Algorithm toolkitAlgo = map_algo(algo);
    pHash = new QCryptographicHash(toolkitAlgo);
    err_ = ERR::STILL_CALCULATING;
    timeStart_ = getMicroseconds();
    file_ = file;
    algo_ = algo;
}

void CheckSum::set_file_algo(const QFileInfo& file, ALGO algo) {
    if (refuseWhileRunning("set_file_algo", &file)) return;
    setUp(file, algo);
}

void CheckSum::set_file(const QFileInfo& file) {
    if (refuseWhileRunning("set_file", &file)) return;
    if (algo_ == ALGO::NOT_DEFINED) {
        file_ = file;
        logErrorF("CheckSum::set_file, algo == ALGO::NOT_DEFINED");
        // Without a hash object calc ends with ALGO_NO_DEFINED, even if one was left from before.
        releaseHash();
        return;
    }
    setUp(file, algo_);
}

// Makes a finished, failed or cancelled job ready for another calc. The hash must be emptied along
// with the state, or the blocks of the earlier run would count towards the new result.
void CheckSum::reset() {
    if (refuseWhileRunning("reset", nullptr)) return;
    err_ = ERR::NO_ERROR;
    if (pHash != nullptr) pHash->reset();
}

void CheckSum::finish(XAtomic<bool>& atomicRun) {
    atomicRun.set(false);
    timeEnd_ = getMicroseconds();
    if (isDebug()) logDebugF("CheckSum::~calc, err:$", err_to_string(err_));
    // Has to come last: once it is false, another thread may set the job up anew, so calc must not
    // touch a field after it.
    running_.store(false);
}

// atomicRun works both ways: calc sets it to true at the start and to false at the end, and the
// caller cancels by setting false in between; a false set earlier is overwritten. atomicPercent
// climbs from 0 to 100, or ends at -1 after a cancel.
void CheckSum::calc(XAtomic<bool>& atomicRun, XAtomic<int>& atomicPercent) {
    if (pHash == nullptr) {
        logErrorF("CheckSum::calc, pHash == nullptr");
        err_ = ERR::ALGO_NO_DEFINED;
        atomicRun.set(false);
        return;
    }
    running_.store(true);
    atomicRun.set(true);
    atomicPercent.set(0);
    timeStart_ = getMicroseconds();
    timeEnd_ = timeStart_;

    // An error from an earlier run blocks the job until reset or a new set-up clears it.
    if (err_ != ERR::NO_ERROR && err_ != ERR::STILL_CALCULATING) {
        logDebugF("CheckSum::calc, err != ERR::STILL_CALCULATING, err:$", err_to_string(err_));
        finish(atomicRun);
        return;
    }

    const QString path = file_.absoluteFilePath();
    XFileMapper mapper(path);
    const bool opened = mapper.mapReadOnly();
    const char* mem = opened ? mapper.mem() : nullptr;
    const std::uint64_t length = mem != nullptr ? mapper.mappedLength() : 0;
    // An empty file has no mapping; it hashes as zero bytes.
    if (!opened || (mem == nullptr && mapper.length() != 0)) {
        logErrorF("CheckSum::calc, problems mapping file <<<$>>>", path);
        err_ = ERR::FILE_OPEN;
        finish(atomicRun);
        return;
    }

    const bool debug = isDebug();
    if (debug)
        logDebugF("CheckSum::calc, <<<$>>>, algo:$, len:$", qt::toString(file_), algo_as_string(),
                  format1000(static_cast<qint64>(length)));

    // Each block is copied out of the mapping under the guard: a file cut short while it is
    // hashed ends the job with an error instead of a SIGBUS.
    std::vector<char> block(blockSize);
    char* buffer = block.data();
    std::uint64_t position = 0;
    std::uint64_t countBlocks = 0;
    int lastTenth = 0;
    bool readable = true;
    // An empty file skips the loop, so the division by length below never sees 0.
    while (position < length && atomicRun.get()) {
        // For 150000 bytes the blocks are 65536, 65536 and 18928 long, and percent reads 43, 87
        // and 100.
        const std::uint64_t n = length - position < blockSize ? length - position : blockSize;
        const char* source = mem + position;
        if (!guardedRead(mem, length, [&] { std::memcpy(buffer, source, n); })) {
            readable = false;
            break;
        }
        // Reads the private copy, not the mapping. n is at most 65536, so the cast to int loses
        // nothing.
        pHash->addData(buffer, static_cast<int>(n));
        position += n;
        ++countBlocks;
        const int percent = static_cast<int>(position * 100 / length);
        atomicPercent.set(percent);
        // In debug mode each new tenth is logged and slowed by 200 ms, which adds up to 2 seconds
        // to a run.
        if (isDebug() && percent / 10 != lastTenth) {
            lastTenth = percent / 10;
            logDebugF(4, "CheckSum::calc, step:$", percent);
            QThread::msleep(200);
        }
    }

    // The read failure is asked first, because atomicRun may still be true then. A cancel that
    // arrives after the last block but before the next test still counts as a cancel.
    if (!readable) {
        logErrorF("CheckSum::calc, <<<$>>> cannot be read any more (file shrunk?)", path);
        err_ = ERR::CALCULATION;
    } else if (atomicRun.get()) {
        checksum_ = pHash->result();
        atomicPercent.set(100);
        err_ = ERR::NO_ERROR;
    } else {
        logDebugF("CheckSum::calc, cancelled, percent == -1");
        atomicPercent.set(-1);
        err_ = ERR::CANCELLED;
    }
    if (debug) {
        logDebugF("CheckSum::calc, atomicRun:$", atomicRun.get());
        logDebugF("CheckSum::calc, countBlocks:$", countBlocks);
        logDebugF("CheckSum::calc, crc:$", toString(true));
    }
    finish(atomicRun);
}

QString CheckSum::algo_to_string(ALGO algo) {
    switch (algo) {
    case ALGO::NOT_DEFINED: return QStringLiteral("NOT_DEFINED");
    case ALGO::MD5: return QStringLiteral("MD5");
    case ALGO::SHA1: return QStringLiteral("SHA1");
    case ALGO::SHA256: return QStringLiteral("SHA256");
    }
    return QStringLiteral("unknown-algo");
}

QString CheckSum::err_to_string(ERR err) {
    switch (err) {
    case ERR::NO_ERROR: return QStringLiteral("NO_ERROR");
    case ERR::ALGO_NO_DEFINED: return QStringLiteral("ALGO_NO_DEFINED");
    case ERR::STILL_CALCULATING: return QStringLiteral("STILL_CALCULATING");
    case ERR::CANCELLED: return QStringLiteral("CANCELLED");
    case ERR::FILE_NOT_EXIST: return QStringLiteral("FILE_NOT_EXIST");
    case ERR::FILE_OPEN: return QStringLiteral("FILE_OPEN");
    case ERR::CALCULATION: return QStringLiteral("CALCULATION");
    }
    return QStringLiteral("unknown-err");
}

QString CheckSum::toString(bool blanks) const {
    // An old checksum_ may still be there after a failed run, so the state is asked before the
    // bytes are shown.
    if (err_ != ERR::NO_ERROR || algo_ == ALGO::NOT_DEFINED)
        return QStringLiteral("err:") + err_to_string(err_);
    return hexText(checksum_, blanks);
}

QString CheckSum::toStringFull(bool blanks) const {
    if (err_ != ERR::NO_ERROR || algo_ == ALGO::NOT_DEFINED)
        return QStringLiteral("err:") + err_to_string(err_);
    // The number in brackets counts bytes, so 16 for MD5, 20 for SHA1 and 32 for SHA256.
    return algo_as_string() + xprintF(" [$] = {$} in $ sec", checksum_.size(),
                                      hexText(checksum_, blanks),
                                      formatMicrosecond_as_Sec(get_elapsed_time()));
}

// Hashes in the calling thread without mapping, progress or cancel. The returned job has no hash
// object, so it needs set_file_algo before calc. timeEnd_ moves only on success, so a failed job
// shows no elapsed time.
CheckSum CheckSum::get_checksum(const QString& path, ALGO algo) {
    CheckSum job;
    job.file_ = QFileInfo(path);
    job.algo_ = algo;
    if (!isComputable(algo)) return job;
    if (!job.file_.exists()) {
        job.err_ = ERR::FILE_NOT_EXIST;
        logErrorF("CheckSum::get_checksum, problems with File <<<$>>> exist ?", path);
        return job;
    }
    QFile file;
    if (!openRegularFile(file, path, QIODevice::ReadOnly)) {
        job.err_ = ERR::FILE_OPEN;
        logErrorF("CheckSum::get_checksum, problems with open <<<$>>>", path);
        return job;
    }
    QCryptographicHash hash(quietAlgo(algo));
    if (!hash.addData(&file)) {
        job.err_ = ERR::CALCULATION;
        logErrorF("CheckSum::get_checksum, problems with CRC <<<$>>>", path);
        return job;
    }
    job.checksum_ = hash.result();
    job.timeEnd_ = getMicroseconds();
    return job;
}

CheckSum CheckSum::get_checksum(const QFileInfo& file, ALGO algo) {
    return get_checksum(file.absoluteFilePath(), algo);
}

}  // namespace vek
