#include "vek/Kernel.h"

#include "vek/GuiThread.h"
#include "vek/KernelEvents.h"
#include "vek/Platform.h"
#include "vek/XTree.h"
#include "vek/inline/Logger_inline.h"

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

void Kernel::move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn) {
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug()) logDebugF("Kernel::move_tree_to_main_thread - GUI thread");
        fn(std::move(tree));
        return;
    }
    if (KernelEvents::isDebug()) {
        logDebugF("Kernel::move_tree_to_main_thread - OTHER thread:$", getCurrentThreadID());
    }
    qt::post_to_Gui_Thread(new VekKernelEvent<XTree>(std::move(tree), std::move(fn)));
}

}  // namespace vek
