/*
 * Sends sample value trees through a write and a read, once over a memory block and once over a
 * compressed file. Both entry functions build a tree in an inner scope, let it die there, and fill
 * a second, empty tree from what was written. The memory run logs both trees for comparison by eye
 * and returns 0 without comparing them. The file run takes an MD5 digest before the save and after
 * the load, and its return value carries the outcome. Both put their arrays into the tree through
 * putArray, which also sets the parent links.
 */
#include "TreeContexts.h"

#include "gui/apps/XApp.h"
#include "gui/apps/XType_App.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/Kernel.h"
#include "vek/MD5.h"
#include "vek/MersenneTwister.h"
#include "vek/TestContextAdder.h"
#include "vek/XMem.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XRamInfo.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <utility>

namespace testTrovex {

namespace {

constexpr unsigned int kNumbers = 5888888;
constexpr unsigned int kPrograms = 334;

// The two registration objects are constructed during static initialisation, so the contexts are
// known by name without a call from other code.
vek::TestContextAdder registerTree(
    [](vek::Kernel& kernel) { return testTrovex::writeReadTree2(kernel); },
    QStringLiteral("xtree.writeReadTree2"), QString(), false);
vek::TestGuiContextAdder registerProg(
    [](vek::KernelGUI& kernel) { return testTrovex::writeReadProgramsFile(kernel); },
    QStringLiteral("prog"), QString());

// Takes the array over by move, so the caller's object must not be used for its contents
// afterwards. A value already stored under the key is assigned over.
void putArray(vek::XTree& tree, const QString& key, vek::XTreeArray&& array) {
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[key] = std::move(value);
    // The links are set on the array inside the map, because the moves above have left both the
    // parameter and the local value empty. The parent is passed as the address of the tree.
    if (auto* stored = tree.getPointer<vek::XTreeArray>(key)) {
        stored->setParent(&tree);
        stored->setParentToChildren();
    }
}

void showTree(const vek::XTree& tree) {
    const vek::XTypeSupporter& types = vek::XTypeSupporter::basicTypes();
    tree.show(types, 0, QString(), false, -1);
    vek::logInfoF(QStringLiteral("ramInfo:") + tree.createRamInfo(types, true).toString(false));
}

}  // namespace

void buildSampleTree(vek::XTree& tree, unsigned int count) {
    tree.setString(QStringLiteral("wetter"), QStringLiteral("gut"));
    tree.set<float>(QStringLiteral("temperatur"), 24.75f);

    vek::XTree bike;
    bike.set<QString>(QStringLiteral("bicylce"), QStringLiteral("Peugeot"));
    bike.set<std::int32_t>(QStringLiteral("frame_size"), 56);
    bike.set<QString>(QStringLiteral("color"), QStringLiteral("white"));
    tree.moveTree(QStringLiteral("bike"), std::move(bike));
    vek::logEmptyLine();

    vek::XTreeArray numbers;
    std::int32_t* elements = numbers.createArray<std::int32_t>(count);
    // The cast comes before the multiplication, so the product is a signed 32-bit number. With
    // 5888888 elements the last one holds 5888887 * 100 = 588888700, which fits; the highest count
    // that fits is 21474837, whose last element is 2147483600.
    for (unsigned int i = 0; i < count; ++i) elements[i] = static_cast<std::int32_t>(i) * 100;
    putArray(tree, QStringLiteral("numbers"), std::move(numbers));
}

int writeReadTree2(vek::Kernel& /*kernel*/) {
    const vek::XTypeSupporter& types = vek::XTypeSupporter::basicTypes();
    vek::XMem block;
    {
        // This scope ends before the reading starts, so the second tree can draw on nothing but
        // the block. It also keeps two number arrays of 5888888 * 4 = 23555552 bytes from being
        // held by two trees at once.
        vek::XTree tree;
        buildSampleTree(tree, kNumbers);
        showTree(tree);
        block = tree.createMem(types);
    }
    vek::XMemoryWrapper wrapper(block, QIODevice::ReadWrite);
    vek::XTree read;
    read.readFromDevice(&wrapper, types);
    vek::logInfoF(QStringLiteral("-"));
    showTree(read);
    return 0;
}

QString programsFilePath() {
    // The toolkit answers an empty path for a temporary folder that does not exist; the
    // variable itself is taken then, so the save fails there instead of landing in "/".
    QString folder = QDir::tempPath();
    if (folder.isEmpty()) folder = vek::getEnv(QStringLiteral("TMPDIR"));
    if (folder.isEmpty()) folder = QStringLiteral("/tmp");
    return folder + QStringLiteral("/somPrograms-launchers.bin");
}

int writeReadProgramsFile(vek::Kernel& /*kernel*/) {
    vek::XTools::hideVekShowState();
    vek::Logger::setLogLevelSimple(vek::SIMPLE_LOG_ALL);
    // The same type table serves both digests, the save and the load. The basic types of the other
    // context are not used here, since the tree holds an array of trovex::XApp.
    const trovex::XType_App& types = trovex::XType_App::instance();
    const QString path = programsFilePath();

    vek::MD5 written;
    {
        // Not seeded from the clock: every run draws the same letters.
        vek::MersenneTwister random(false);
        vek::XTree tree;
        tree.set<float>(QStringLiteral("acceleration"), 9.81f);
        tree.set<QString>(QStringLiteral("color"), QStringLiteral("green"));
        vek::XTreeArray programs;
        trovex::XApp* records = programs.createArray<trovex::XApp>(kPrograms);
        for (unsigned int i = 0; i < kPrograms; ++i) {
            // Name and path take one draw each, in this order, so record i uses draws 2i and 2i +
            // 1, 668 in all. Swapping or adding a draw changes the data of the records that
            // follow.
            records[i].setName(QString::fromLatin1(random.randString(10), 10));
            records[i].setPath(QStringLiteral("/tmp/progris/") +
                               QString::fromLatin1(random.randString(10), 10));
        }
        putArray(tree, QStringLiteral("programs"), std::move(programs));
        // Taken once the tree is complete and before it is written, so a change made by either the
        // save or the load shows up in the comparison below.
        written = tree.calc_MD5(types);
        // The name is fixed in a shared folder: a link planted there is dropped, so the
        // atomic save (which follows links) replaces the name instead of the link's target.
        if (QFileInfo(path).isSymLink()) QFile::remove(path);
        if (!tree.save_as_compressed_file(path, types))
            vek::exitApp(QStringLiteral("cannot write tree"), 3);
    }
    vek::logDebugF("--------------------------");

    vek::XTree loaded;
    if (!loaded.load_from_compressed_file(path, types))
        vek::exitApp(QStringLiteral("cannot read tree"), 3);
    if (loaded.calc_MD5(types) == written) {
        vek::logDebugF("MD5 sums are equal");
        return 0;
    }
    // A failed check is no success.
    vek::logErrorF("MD5 sums are NOT equal");
    return 1;
}

}  // namespace testTrovex
