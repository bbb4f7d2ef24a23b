#pragma once
// Value-tree contexts: a sample tree written to memory and read back ("xtree.writeReadTree2"),
// and program records saved as a compressed file and reloaded ("prog").
#include "vek/XTree.h"

#include <QString>

namespace vek {
class Kernel;
}

namespace testTrovex {

// "wetter", "temperatur", "bike" (moved in from a second tree) and the int32 array "numbers"
// of count elements, element i holding i * 100.
void buildSampleTree(vek::XTree& tree, unsigned int count);

// The path of the program-record file of "prog", in the temporary folder.
QString programsFilePath();

// 334 program records with reproducible random names saved compressed, reloaded and their
// digests compared: 0 when equal, 1 when not; a failed save or load ends the process with 1.
int writeReadProgramsFile(vek::Kernel& kernel);

int writeReadTree2(vek::Kernel& kernel);

}  // namespace testTrovex
