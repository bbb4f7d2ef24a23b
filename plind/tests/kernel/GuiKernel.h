#pragma once
// A GUI kernel built inside a test case, with a configuration root and application node.
#include "vek/XNode.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"

#include "TestKernel.h"

#include <QStringList>

#include <memory>

namespace vektest {

struct GuiKernel {
    // words: program, command (the test name), then --keys.
    explicit GuiKernel(const QStringList& words = {"plind_kernel_tests", "a.b"},
                       bool insertPlaceHolder = false)
        : args(ProgramArgs::fromList(words)),
          kernel(std::make_unique<vek::KernelGUI>(args.argc, args.pointers.data(), nullptr,
                                                  insertPlaceHolder)) {}

    // A root "Ludra" with an application node "App" set in the kernel; the tree is owned here.
    vek::XNode* withAppNode() {
        root = std::make_unique<vek::Vekron>();
        root->setName(vek::Vekron::strConfigName);
        vek::XNode* app = root->createNode("App", "");
        kernel->setNodeApp(app);
        return app;
    }

    ProgramArgs args;
    std::unique_ptr<vek::KernelGUI> kernel;
    std::unique_ptr<vek::Vekron> root;
};

}  // namespace vektest
