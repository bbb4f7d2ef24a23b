#pragma once
#include "vek/BaseExport.h"
#include "vek/CommandLine.h"

#include <functional>

namespace vek {

class XTree;

// The process kernel: the program's parsed command line together with the arguments as the
// kernel saw them. The first kernel built becomes the main command line.
class VEK_BASE_EXPORT Kernel : public CommandLine {
public:
    // With insertPlaceHolder the word "PlaceHolder" goes in as argument 1 (argc grows by one),
    // so the first real argument stands at index 2.
    Kernel(int& argc, char** argv, char** envp, bool insertPlaceHolder);
    ~Kernel() override;

    using CommandLine::toString;
    virtual QString toString() const = 0;
    virtual int execute() { return 0; }
    virtual QString getApplicationPath() const;
    virtual void quit() {}

    // Hands the tree to fn in the GUI thread: called at once there, otherwise carried by a
    // kernel event; the caller's tree is left empty.
    static void move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn);

    // The arguments as the kernel saw them; the one-letter options are read from here.
    static int argc;
    static char** argv;
};

}  // namespace vek
