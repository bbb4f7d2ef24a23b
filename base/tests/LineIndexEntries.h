#pragma once
// Line index test helpers: a mixed text of several shapes of lines, and the comparison of two
// indexes entry by entry.
#include "vek/XLineInfo.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace lineindextest {

// About mib MiB: short lines, lines longer than the maximum with and without blanks, CR LF,
// multi-byte text, empty lines; the last line has no line feed.
inline QByteArray mixedBytes(int mib) {
    QByteArray bytes;
    for (int i = 0; bytes.size() < (mib << 20); ++i) {
        switch (i % 6) {
        case 0: bytes += "short line " + QByteArray::number(i) + "\n"; break;
        case 1: bytes += QByteArray(70000 + i % 13, 'L') + "\r\n"; break;
        case 2: bytes += QByteArray("long words ").repeated(9000) + "\n"; break;
        case 3: bytes += QByteArray("\xC3\xA4\xE2\x82\xAC").repeated(20000) + "\n"; break;
        case 4: bytes += QByteArray("a few words on a line\n").repeated(3000); break;
        default: bytes += "\n"; break;
        }
    }
    return bytes + "tail without line feed";
}

inline testing::AssertionResult sameEntries(const std::vector<vek::XLineInfo>& got,
                                            const std::vector<vek::XLineInfo>& want) {
    if (got.size() != want.size())
        return testing::AssertionFailure() << got.size() << " entries, expected " << want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
        const vek::XLineInfo& g = got[i];
        const vek::XLineInfo& w = want[i];
        if (g.posMemory != w.posMemory || g.len != w.len || g.lenWithLineEnd != w.lenWithLineEnd ||
            g.lineNumber != w.lineNumber || g.wrapIndex != w.wrapIndex || g.endsLine != w.endsLine)
            return testing::AssertionFailure()
                   << "entry " << i << ": " << g.toString().toStdString() << ", expected "
                   << w.toString().toStdString();
    }
    return testing::AssertionSuccess();
}

}  // namespace lineindextest
