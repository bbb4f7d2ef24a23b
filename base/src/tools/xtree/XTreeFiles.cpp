// The containers of a tree's binary form: plain and compressed files, memory blocks, byte
// arrays and base64 text, with sizes, digests and deep copies built on them.
#include "vek/Base64.h"
#include "vek/MD5.h"
#include "vek/QtConversions.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XRamInfo.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace vek {

namespace {

// Reads a document from bytes that the caller keeps alive; the tree is cleared first.
bool readFromBytes(XTree& tree, const char* data, std::uint64_t size,
                   const XTypeSupporter& supporter) {
    XMemoryWrapper device(const_cast<char*>(data), size, QIODevice::ReadOnly);  // never written
    return tree.readFromDevice(&device, supporter);
}

// Checks and expands the compressed form. An empty result is only right for an empty tree,
// whose compressed form is the length 0 alone, under a matching digest.
bool expand(const QByteArray& bytes, XByteArray& out) {
    out = XByteArray::unCompress(XByteArray(bytes));
    if (!out.isEmpty()) return true;
    // The first 16 bytes are the digest of all that follows. An empty tree has 16 + 4 = 20 bytes,
    // the last 4 being zero. This is checked by hand because an empty result of unCompress alone
    // does not tell an empty tree from damaged bytes.
    const QByteArray rest = bytes.mid(16);
    return bytes.size() == 20 && rest == QByteArray(4, '\0') && bytes.left(16) == MD5::md5_16(rest);
}

// The binary form written into a block of exactly its size.
template <typename Block>
bool writeInto(const XTree& tree, Block& block, const XTypeSupporter& supporter, const char* who) {
    XMemoryWrapper device(block, QIODevice::WriteOnly);
    // A good stream status is not enough: the block has to be filled to its last byte. If the
    // writer stops at 90 of 100 bytes, the computed size and the written form disagree, and the
    // unused 10 bytes would pass as content.
    if (!tree.writeToDevice(&device, supporter) || device.pos() != device.size()) {
        logErrorF("XTree::$, writing the tree failed ($ of $ bytes)", who, device.pos(),
                  device.size());
        return false;
    }
    return true;
}

}  // namespace

// ---- plain files ---------------------------------------------------------------------------

bool XTree::saveAsFile(const QString& path, const XTypeSupporter& supporter) {
    // Links work with pointers in memory, which mean nothing in a file, so their paths are brought
    // up to date first. This changes the links, one reason why the method is not const.
    pointer_to_URL();
    // Written beside the old file and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logErrorF("XTree::saveAsFile, cannot open file '$' for writing: $", path,
                  file.errorString());
        return false;
    }
    if (!writeToDevice(&file, supporter)) {
        logErrorF("XTree::saveAsFile, writing file '$' failed: $", path, file.errorString());
        // The unfinished temporary file is given up, and a file already at path stays as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        logErrorF("XTree::saveAsFile, writing file '$' failed: $", path, file.errorString());
        return false;
    }
    // Only a completed commit binds the tree to path. After a failed attempt save() still goes to
    // the former file.
    filename_ = path;
    return true;
}

bool XTree::loadFromFile(const QString& path, const XTypeSupporter& supporter) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        logErrorF("XTree::loadFromFile, file '$' does not exist !", path);
        return false;
    }
    // A plain read-only read: read-only files load, and a file that changes meanwhile
    // cannot pull memory away under the reader.
    XByteArray bytes;
    // An empty file counts as a failure, since even a tree without entries is stored with its type
    // string and a count.
    if (!bytes.loadFromFile(path, 0) || bytes.isEmpty()) {
        logErrorF("XTree::loadFromFile, cannot read file '$'", path);
        return false;
    }
    // Up to this point a failure leaves the old contents untouched. From here on they are gone,
    // because readFromDevice clears the tree before it reads.
    if (!readFromBytes(*this, bytes.constData(), std::uint64_t(bytes.size()), supporter)) {
        logErrorF("XTree::loadFromFile, file '$' holds no readable <$> tree", path,
                  getTypeAsString());
        clear();
        return false;
    }
    return true;
}

XTree XTree::load(const QString& path, const XTypeSupporter& supporter) {
    XTree tree;
    tree.loadFromFile(path, supporter);
    // The tree is bound to path even if loading failed. The caller then holds an empty tree, and a
    // later save() writes to that path.
    tree.setFilename(path);
    return tree;
}

bool XTree::save(const XTypeSupporter& supporter) {
    if (filename_.isEmpty()) {
        logErrorF("XTree::save, object is not bound to a valid filename");
        return false;
    }
    return saveAsFile(filename_, supporter);
}

// Without checkExists a name is enough, even if nothing has been written there yet. With it, a
// directory of that name does not count.
bool XTree::isBoundToFile(bool checkExists) const {
    if (filename_.isEmpty()) return false;
    return !checkExists || QFileInfo(filename_).isFile();
}

// ---- compressed files and bytes ------------------------------------------------------------

XByteArray XTree::write_to_compressed_bytes(const XTypeSupporter& supporter) const {
    // An empty tree goes in as zero bytes, without a type string; expand has its special case for
    // that form.
    return XByteArray::compress(createByteArray(supporter));
}

bool XTree::read_from_compressed_bytes(const QByteArray& bytes, const XTypeSupporter& supporter) {
    // Cleared before the check, so bytes that fail it leave an empty tree and not the old
    // contents.
    clear();
    XByteArray plain;
    if (!expand(bytes, plain)) {
        logErrorF("XTree::read_from_compressed_bytes, $ bytes fail their check", bytes.size());
        return false;
    }
    if (plain.isEmpty()) return true;  // an empty tree
    if (!readFromBytes(*this, plain.constData(), std::uint64_t(plain.size()), supporter)) {
        clear();
        return false;
    }
    return true;
}

bool XTree::save_as_compressed_file(const QString& path, const XTypeSupporter& supporter) const {
    XByteArray bytes = write_to_compressed_bytes(supporter);
    // saveToFile writes a temporary file and renames it over the old one.
    const bool ok = bytes.saveToFile(path, 0);
    if (!ok) logErrorF("XTree::save_as_compressed_file, problems");
    return ok;
}

bool XTree::save_as_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter) const {
    return save_as_compressed_file(info.absoluteFilePath(), supporter);
}

bool XTree::load_from_compressed_file(const QString& path, const XTypeSupporter& supporter) {
    XByteArray bytes;
    if (!bytes.loadFromFile(path, 0) || bytes.isEmpty()) {
        logErrorF("XTree::load_from_compressed_file, problems");
        logErrorF("XTree::load_from_compressed_file, cannot read file '$'", path);
        return false;
    }
    // A file that can't be read leaves the tree as it was, whereas bytes that fail here have
    // already cleared it.
    if (!read_from_compressed_bytes(bytes, supporter)) {
        logErrorF("XTree::load_from_compressed_file, file '$' holds no readable <$> tree", path,
                  getTypeAsString());
        return false;
    }
    return true;
}

bool XTree::load_from_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter) {
    return load_from_compressed_file(info.absoluteFilePath(), supporter);
}

// ---- memory --------------------------------------------------------------------------------

XMem XTree::createMem(const XTypeSupporter& supporter) const {
    // An empty block stands for an empty tree as well as for a failed write. copy() tells the two
    // apart by asking isEmpty() again.
    if (isEmpty()) {
        logDebugF("XTree::createMem - Tree empty ?");
        return XMem();
    }
    // The tree is gone through twice: first to learn its size, then to fill a block of exactly
    // that length.
    const std::uint64_t size = calc_mem_size(supporter);
    XMem block(size, 0);
    if (block.mem() == nullptr || block.length() != size ||
        !writeInto(*this, block, supporter, "createMem"))
        return XMem();
    return block;
}

XByteArray XTree::createByteArray(const XTypeSupporter& supporter) const {
    if (isEmpty()) return XByteArray();
    const std::uint64_t size = calc_mem_size(supporter);
    // XByteArray takes its length as an int, so a larger size would not survive the cast below.
    // With a 32-bit int the limit is 2147483647 - 64 = 2147483583 bytes.
    if (size > std::uint64_t(INT_MAX - 64)) {
        logErrorF("XTree::createByteArray, $ bytes do not fit a byte array", size);
        return XByteArray();
    }
    XByteArray bytes(int(size), '\0');
    if (!writeInto(*this, bytes, supporter, "createByteArray")) return XByteArray();
    return bytes;
}

XTree XTree::load(const AbstractMemory& block, const XTypeSupporter& supporter) {
    XTree tree;
    // No memory, zero length and unreadable bytes all end in an empty tree; the caller gets no
    // other sign of a failure.
    if (block.mem() != nullptr && block.length() != 0)
        readFromBytes(tree, block.mem(), block.length(), supporter);
    return tree;
}

// ---- base64 text ---------------------------------------------------------------------------

QString XTree::create_string_base64(const XTypeSupporter&) const {
    // Both base64 functions use basicTypes(), whatever supporter is passed, so writer and reader
    // agree on the types. Values that basicTypes() can't write are left out by writeToStream.
    const XByteArray compressed = write_to_compressed_bytes(XTypeSupporter::basicTypes());
    return base64_encode(qt::asString(compressed));
}

XTree XTree::create_tree_from_base64(const QString& text, const XTypeSupporter&) {
    XTree tree;
    if (!tree.read_from_compressed_bytes(qt::fromString(base64_decode(text)),
                                         XTypeSupporter::basicTypes()))
        logErrorF("XTree::create_tree_from_base64, no tree in the text");
    return tree;
}

// ---- sizes, digests, copies ----------------------------------------------------------------

XRamInfo XTree::createRamInfo(const XTypeSupporter& supporter, bool withDigest) const {
    return XRamInfo::ramInfoFromTree(*this, supporter, withDigest);
}

std::uint64_t XTree::calc_mem_size(const XTypeSupporter& supporter) const {
    const std::int64_t size = createRamInfo(supporter, false).size;
    // A zero or negative size becomes 0; a plain cast would turn -1 into a huge unsigned number.
    return size > 0 ? std::uint64_t(size) : 0;
}

MD5 XTree::calc_MD5(const XTypeSupporter& supporter) const {
    return createRamInfo(supporter, true).md5;
}

QString XTree::calc_MD5Sum(const XTypeSupporter& supporter) const {
    return calc_MD5(supporter).hexdigest(true, true);
}

bool XTree::copy(XTree& target, const XTypeSupporter& supporter) const {
    // Copying onto itself must stop here, since the clear below would empty the source.
    if (&target == this) return true;
    const XMem block = createMem(supporter);
    target.clear();
    // No bytes are a success only if this tree is empty. Otherwise createMem failed, and the
    // target stays cleared.
    if (block.isEmpty()) return isEmpty();
    return readFromBytes(target, block.mem(), block.length(), supporter);
}

XTree XTree::create_copy(const XTypeSupporter& supporter) const {
    XTree tree;
    const XMem block = createMem(supporter);
    // An empty source and a failed createMem end alike, with this warning and an empty tree.
    if (block.isEmpty() || !block.isOK()) {
        logWarningF("XTree::create_copy - empty tree");
        return tree;
    }
    readFromBytes(tree, block.mem(), block.length(), supporter);
    return tree;
}

}  // namespace vek
