// The start-up statics of the library, in one source so that their order is the order of
// this file: objects of different sources start in no defined order. Each group needs only
// the groups above it. Add a class's statics here as a new group at the end, never
// elsewhere.
#include "VekBuildStamp.h"
#include "VekLibrariesTable.h"

#include "vek/AbstractMemory.h"
#include "vek/AbstractTask.h"
#include "vek/ArgsEnv.h"
#include "vek/CheckSum.h"
#include "vek/ConsoleFilterQt.h"
#include "vek/Kernel.h"
#include "vek/MersenneTwister.h"
#include "vek/Res.h"
#include "vek/TestContext.h"
#include "vek/VekVersion.h"
#include "vek/XAtomic.h"
#include "vek/XDelimiter.h"
#include "vek/XFunctionMapper.h"
#include "vek/XLineGenerator.h"
#include "vek/XLink.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XMimeType.h"
#include "vek/XNodeDir.h"
#include "vek/XNode.h"
#include "vek/XNodeIterator.h"
#include "vek/XProcess.h"
#include "vek/XProgramConsole.h"
#include "vek/XRecord.h"
#include "vek/XTimeStats.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSet.h"

#include <QMargins>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace vek {

// ---- Group 1: library registry -------------------------------------------------------------
VekLibraries::Table VekLibraries::libraries;
VekLibraries::Table VekLibraries::paddedNames;

namespace {
bool addBaseLibraries() {
    VekLibraries::addLib(100, "BASE");
    VekLibraries::addLib(200, "PLIND");
    VekLibraries::addLib(1000, "PROG");
    return true;
}
[[maybe_unused]] const bool baseLibrariesAdded = addBaseLibraries();
}  // namespace

// ---- Group 2: version record ---------------------------------------------------------------
const QString VekVersion::version = QStringLiteral("1.40.16");
const QString VekVersion::buildStamp;
const QString VekVersion::buildDate = QString::fromLatin1(vekBuildDate);
const QString VekVersion::buildTime = QString::fromLatin1(vekBuildTime);
const double VekVersion::versionNumber = 1.4016;
std::function<const char*(unsigned int)> VekVersion::getVekLibName = &VekLibraries::libNameByIdent;

// ---- Group 8: runtime statics --------------------------------------------------------------
namespace {
// Reproducible: the same sequence in every run, for test data.
MersenneTwister libraryGenerator(false, 0x10000);
}  // namespace
MersenneTwister& libraryRandom() { return libraryGenerator; }

char ConsoleFilterQt::messageBuffer[ConsoleFilterQt::MAX_MSG];
QList<const char*> ConsoleFilterQt::listPointer;
QStringList ConsoleFilterQt::listFilter;
bool ConsoleFilterQt::flagIni = false;

// ---- Group 9: delimiter sets ---------------------------------------------------------------
// Blank, tab and ASCII punctuation; "/" occurs twice.
const char* const XDelimiter::pDelimASCII = " \t{,;:./}()[]@\\+-*/%^#!?<>|&~=\"'`";
const char* const XDelimiter::pDelimASCII_Sentence = ".!?";
const QString XDelimiter::sDelimAscii = QString::fromLatin1(XDelimiter::pDelimASCII);
const QString XDelimiter::sDelimAscii_Sentence =
    QString::fromLatin1(XDelimiter::pDelimASCII_Sentence);
const std::vector<const char*> XDelimiter::arDelimChinese = {
    "\xE3\x80\x82",  // U+3002 ideographic full stop
    "\xEF\xBC\x81",  // U+FF01 fullwidth exclamation mark
    "\xEF\xBC\x8E",  // U+FF0E fullwidth full stop
    "\xEF\xBC\x8C",  // U+FF0C fullwidth comma
    "\xEF\xBC\x9F",  // U+FF1F fullwidth question mark
    "\xEF\xBC\x9A",  // U+FF1A fullwidth colon
    "\xE2\x80\xA6",  // U+2026 horizontal ellipsis
    "\xEF\xBC\x88",  // U+FF08 fullwidth left parenthesis
    "\xEF\xBC\x89",  // U+FF09 fullwidth right parenthesis
    "\xE9\xAB\x98",  // U+9AD8
    "\xE2\x80\x9D",  // U+201D right double quotation mark
    "\xE3\x80\x8A",  // U+300A left double angle bracket
    "\xE3\x80\x8B",  // U+300B right double angle bracket
    "\xE2\x80\x9C",  // U+201C left double quotation mark
    "\xE3\x80\x80",  // U+3000 ideographic space
};
namespace {
QString joinedChinese() {
    QString s;
    for (const char* mark : XDelimiter::arDelimChinese) s += QString::fromUtf8(mark);
    return s;
}
}  // namespace
const QString XDelimiter::sDelimChinese = joinedChinese();
const QString XDelimiter::sDelimAll = XDelimiter::sDelimAscii + XDelimiter::sDelimChinese;
const QString XDelimiter::sDelimAll_Sentence =
    XDelimiter::sDelimAscii_Sentence + XDelimiter::sDelimChinese;

// ---- Group 10: memory blocks ---------------------------------------------------------------
XAtomic<bool> AbstractMemory::atomicFlagDebug(false);

// ---- Group 11: attribute records -----------------------------------------------------------
AbstractXRecord::KeyValueFormatter AbstractXRecord::kvAsString = [](const QString& key,
                                                                    const QString& value) {
    return key + QStringLiteral(": '") + value + QLatin1Char('\'');
};
const QPoint XRecord::QPOINT_DEFAULT(0, 0);
const QPointF XRecord::QPOINT_F_DEFAULT(0.0, 0.0);
const QSize XRecord::QSIZE_DEFAULT(-1, -1);
const QSizeF XRecord::QSIZE_F_DEFAULT(-1.0, -1.0);
const QRect XRecord::QRECT_DEFAULT;
const QRectF XRecord::QRECT_F_DEFAULT(0.0, 0.0, 0.0, 0.0);
const QMargins XRecord::QMARGINS_DEFAULT(0, 0, 0, 0);
const Res XRecord::RES_DEFAULT(0, 0);

// ---- Group 12: MIME types (needs group 11) -------------------------------------------------
const XMimeType XMimeType::mtDefault(QStringLiteral("application"), QStringLiteral("octet-stream"));

// ---- Group 13: value tree type names -------------------------------------------------------
const QString XTypeSet::str_bool = QStringLiteral("bool");
const QString XTypeSet::str_int8 = QStringLiteral("int8");
const QString XTypeSet::str_uint8 = QStringLiteral("uint8");
const QString XTypeSet::str_int16 = QStringLiteral("int16");
const QString XTypeSet::str_uint16 = QStringLiteral("uint16");
const QString XTypeSet::str_int32 = QStringLiteral("int32");
const QString XTypeSet::str_uint32 = QStringLiteral("uint32");
const QString XTypeSet::str_int64 = QStringLiteral("int64");
const QString XTypeSet::str_uint64 = QStringLiteral("uint64");
const QString XTypeSet::str_float = QStringLiteral("float");
const QString XTypeSet::str_double = QStringLiteral("double");
const QString XTypeSet::str_Vector2 = QStringLiteral("Vector2");
const QString XTypeSet::str_Vector3 = QStringLiteral("Vector3");
const QString XTypeSet::str_Vector4 = QStringLiteral("Vector4");
const QString XTypeSet::str_Matrix2 = QStringLiteral("Matrix2");
const QString XTypeSet::str_Matrix3 = QStringLiteral("Matrix3");
const QString XTypeSet::str_Matrix4 = QStringLiteral("Matrix4");
const QString XTypeSet::str_QPoint = QStringLiteral("QPoint");
const QString XTypeSet::str_QPointF = QStringLiteral("QPointF");
const QString XTypeSet::str_QRect = QStringLiteral("QRect");
const QString XTypeSet::str_QRectF = QStringLiteral("QRectF");
const QString XTypeSet::str_QSize = QStringLiteral("QSize");
const QString XTypeSet::str_QSizeF = QStringLiteral("QSizeF");
const QString XTypeSet::str_QMargins = QStringLiteral("QMargins");
const QString XTypeSet::str_QMarginsF = QStringLiteral("QMarginsF");
const QString XTypeSet::str_QString = QStringLiteral("QString");
const QString XTypeSet::str_XTree = QStringLiteral("XTree");
const QString XTypeSet::str_XTreeArray = QStringLiteral("XTreeArray");
const QString XTypeSet::str_XLink = QStringLiteral("XLink");
const QString XObject::str_XObject = QStringLiteral("XObject");
const QString XTree::str_XTree = QStringLiteral("XTree");
const QString XTreeArray::str_XTreeArray = QStringLiteral("XTreeArray");
const QString XLink::str_XLink = QStringLiteral("XLink");

// ---- Group 14: per-type value functions, empty until the first supporter fills them ---------
XFunctionMapper XFunctionMapper::functionMapper;

// ---- Group 15: kernel statics --------------------------------------------------------------
XAtomic<bool> Kernel::atomicFlagReboot{false};
ArgsEnv Kernel::argsEnv;
QString Kernel::strCompanyName = QStringLiteral("vekron");
QMutex Kernel::mutexRunner;
QString KernelTerminalConfig::mainMethod;

// ---- Group 16: context registry ------------------------------------------------------------
TestContext TestContext::empty;

// ---- Group 17: time statistics -------------------------------------------------------------
std::atomic<bool> XTimeStats::atomicFlagEnabled{true};

// ---- Group 18: external processes ----------------------------------------------------------
XAtomic<bool> XProcess::atomicFlagDebug(false);

// ---- Group 19: XML nodes -------------------------------------------------------------------
XAtomic<bool> XNode::atomicFlagDebug(false);
XAtomic<bool> XNode::atomicWriteFullEmptyTags(false);
XNodeInfoCollectorStandard XNodeInfoCollectorStandard::collectorStandard;

// ---- Group 20: memory device ---------------------------------------------------------------
XAtomic<bool> XMemoryWrapper::atomicFlagDebug(false);

// ---- Group 22: checksum switch, line generator sets ----------------------------------------
XAtomic<bool> CheckSum::atomicFlagDebug(false);

const QString XLineGenerator::sLineEndingASCII = QStringLiteral(".!?");
// Fullwidth full stop, ideographic full stop, two horizontal ellipses.
const QString XLineGenerator::sLineEndingChin = QStringLiteral("\uFF0E\u3002\u2026\u2026");
const QString XLineGenerator::sLineEndingExt =
    XLineGenerator::sLineEndingASCII + XLineGenerator::sLineEndingChin;
const QString XLineGenerator::sWordDelimiterSpaceOnly = QStringLiteral(" ");
// 27 characters; "/" occurs twice.
const QString XLineGenerator::sWordDelimiterASCII = QStringLiteral(" \t{,;:./}()[]\\+-*/#!?<>|&~=");
const QString XLineGenerator::sWordDelimiterChin = QStringLiteral("\uFF0E\u3002\u2026");
const QString XLineGenerator::sWordDelimiterExt =
    XLineGenerator::sWordDelimiterASCII +
    QStringLiteral("\uFF0E\u3002\uFF1A\u2026\u2026\u3002\uFF01\uFF1F");
const QStringRef XLineGenerator::arWordDelims[4] = {
    QStringRef(&XLineGenerator::sWordDelimiterSpaceOnly),
    QStringRef(&XLineGenerator::sWordDelimiterASCII),
    QStringRef(&XLineGenerator::sWordDelimiterChin),
    QStringRef(&XLineGenerator::sWordDelimiterExt)};
const QStringRef XLineGenerator::arSentenceEnding[3] = {
    QStringRef(&XLineGenerator::sLineEndingASCII), QStringRef(&XLineGenerator::sLineEndingChin),
    QStringRef(&XLineGenerator::sLineEndingExt)};

// ---- Group 23: folder-tree factory and task trace switch -----------------------------------
XDirFileCreator XDirFileCreator::creatorStandard;
XDirFileCreator* XNodeDir::creatorDirFile = &XDirFileCreator::creatorStandard;
XAtomic<bool> AbstractTask::atomicFlagDebug(false);

}  // namespace vek
