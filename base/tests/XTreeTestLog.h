/*
 * Lets a test compare the log lines that a piece of code writes with the texts it expects. A
 * LogWatch logs a numbered marker when it is built and again at each collection, then copies the
 * captured lines between the last two markers into a Lines value. Lines counts, finds and joins
 * them, and its dump serves as the failure message.
 */
#pragma once
// Test support of the value-tree tests: the log lines written while a piece of code runs.
#include "CaptureAppender.h"
#include "vek/inline/Logger_inline.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join("|").toStdString() << ']';
}

namespace xtreetest {

constexpr unsigned int ERR = 0x4, WRN = 0x8, DBG = 0x20, TST = 0x40;

struct Lines {
    QList<vektest::CapturedLine> all;

    // Finds the text anywhere in a line and ignores the level, while the overload with a level
    // wants the whole line equal.
    int count(const QString& text) const {
        int n = 0;
        for (const auto& line : all) n += line.text.contains(text) ? 1 : 0;
        return n;
    }
    int count(unsigned int level, const QString& text) const {
        int n = 0;
        for (const auto& line : all) n += (line.level == level && line.text == text) ? 1 : 0;
        return n;
    }
    bool has(unsigned int level, const QString& text) const { return count(level, text) > 0; }
    QStringList texts() const {
        QStringList list;
        for (const auto& line : all) list.append(line.text);
        return list;
    }
    std::string dump() const { return texts().join('\n').toStdString(); }
};

// Lines between two markers, so earlier output (the logger's header) stays out.
class LogWatch {
public:
    LogWatch() {
        EXPECT_TRUE(logger_.ok());
        mark();
    }

    Lines run(const std::function<void()>& calls) {
        calls();
        return collect();
    }

    // The lines since the last collection.
    Lines collect() {
        // Saved before mark() replaces it: the old marker opens the range and the new one closes
        // it.
        const QString previous = marker_;
        mark();
        Lines result;
        bool inside = false;
        for (const vektest::CapturedLine& line : logger_->lines()) {
            if (line.text == marker_) break;
            if (inside) result.all.append(line);
            // Set after the append, so the opening marker itself stays out of the result.
            if (line.text == previous) inside = true;
        }
        return result;
    }

private:
    void mark() {
        marker_ = QStringLiteral("--- xtree marker %1 ---").arg(count_++);
        vek::logInfoF(marker_);
        // Without this wait, collect() could read the lines before its closing marker is among
        // them.
        EXPECT_TRUE(logger_->waitFor(marker_));
    }

    vektest::CaptureLogger logger_;
    int count_ = 0;
    QString marker_;
};

}  // namespace xtreetest
