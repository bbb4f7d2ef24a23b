#pragma once
// A kernel built inside a test, and program arguments that outlive it as main's do.
#include "vek/Kernel.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vektest {

struct ProgramArgs {
    explicit ProgramArgs(std::vector<std::string> words) : storage(std::move(words)) {
        for (std::string& s : storage) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        argc = static_cast<int>(storage.size());
    }
    // The pointers point into storage: no copies.
    ProgramArgs(const ProgramArgs&) = delete;
    ProgramArgs& operator=(const ProgramArgs&) = delete;

    static ProgramArgs fromList(const QStringList& words) { return ProgramArgs(utf8(words)); }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
    int argc = 0;

private:
    static std::vector<std::string> utf8(const QStringList& words) {
        std::vector<std::string> out;
        for (const QString& w : words) out.push_back(w.toStdString());
        return out;
    }
};

// No application data; "TestKernel" in its texts.
class TestKernel : public vek::Kernel {
public:
    TestKernel(int& count, char** vector, bool insertPlaceHolder = false)
        : vek::Kernel(count, vector, nullptr, insertPlaceHolder) {}
    using vek::Kernel::toString;
    QString toString() const override { return QStringLiteral("TestKernel"); }
};

}  // namespace vektest
