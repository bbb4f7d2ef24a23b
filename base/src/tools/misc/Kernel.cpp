#include "vek/Kernel.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace vek {

int Kernel::argc = 0;
char** Kernel::argv = nullptr;

namespace {
// Argument vectors with the inserted placeholder; they live for the rest of the process.
std::vector<std::unique_ptr<char*[]>>& extendedArgumentVectors() {
    static std::vector<std::unique_ptr<char*[]>> vectors;
    return vectors;
}
char placeHolder[] = "PlaceHolder";
}  // namespace

Kernel::Kernel(int& argc, char** argv, char** envp, bool insertPlaceHolder) {
    if (insertPlaceHolder && argc >= 1 && argv != nullptr) {
        auto extended = std::make_unique<char*[]>(static_cast<std::size_t>(argc) + 2);
        extended[0] = argv[0];
        extended[1] = placeHolder;
        for (int i = 1; i < argc; ++i) extended[i + 1] = argv[i];
        extended[argc + 1] = nullptr;
        argv = extended.get();
        extendedArgumentVectors().push_back(std::move(extended));
        ++argc;
    }
    Kernel::argc = argc;
    Kernel::argv = argv;
    if (cmdMain == nullptr) cmdMain = this;
    fromMain(argc, argv);
}

Kernel::~Kernel() {
    // Nobody may reach a kernel that is gone through the main command line.
    if (cmdMain == this) cmdMain = nullptr;
}

QString Kernel::getApplicationPath() const { return QCoreApplication::applicationDirPath(); }

}  // namespace vek
