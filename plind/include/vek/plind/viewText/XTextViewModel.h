#pragma once
// Rows of a text of any size for the text viewer. The file kind keeps the file mapped and asks
// the line index for one row at a time; the generated kind shows strings given by the caller.
// Positions are UTF-8 byte offsets into the text; row strings count UTF-16 units.
#include "vek/XByteArray.h"
#include "vek/XEventListener.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XUTF8_Detector.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XStringListModel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vek {
namespace viewText {

class VEK_PLIND_EXPORT XTextViewModel : public XStringListModel {
    Q_OBJECT
public:
    XTextViewModel();
    ~XTextViewModel() override;

    virtual bool isFileModel() const = 0;
    // Re-indexes with the new maximum row length in bytes.
    virtual bool reset(unsigned int maxRowBytes) = 0;
    virtual XUTF8_Detector detect_UTF8(std::uint64_t sampleBytes) = 0;
    virtual int file_to_screen(unsigned int row) const = 0;
    // The first row whose bytes, both ends included, hold pos (the earlier row at a cut).
    virtual const XLineInfo& lineInfoFromRamPos(unsigned int pos) const;
    virtual const XLineInfo& lineInfoAt(unsigned int row) const;
    // The entries of the physical line holding the row, in row order.
    virtual std::vector<const XLineInfo*> paragraphLineInfosAt(unsigned int row) const;
    virtual const std::vector<XLineInfo>& lineInfos() const = 0;
    virtual int bytesCount() const;
    virtual QString midString(unsigned int start, unsigned int end);
    virtual int logicalRow(unsigned int pos) const;
    // The physical line's text; index moves from a character of info's row to the same
    // character of the returned text.
    virtual QString paragraphAtRow(int row, const XLineInfo& info, int& index);
    virtual int countRealLines() const;

    // The entries paragraphAtRow joins: the whole physical line, or within a very long one
    // only the rows near the given row.
    std::vector<const XLineInfo*> paragraphTextEntries(unsigned int row) const;
    // The bytes of an entry's text: a byte-order mark that opens the file (vek/ByteOrderMark.h),
    // which the row's string leaves out, binary file or not, is left out here too, so that
    // characters of the string and bytes of the text line up.
    XLineInfo textEntry(const XLineInfo& entry) const;

    void begin_Reset_Model() { beginResetModel(); }
    void end_Reset_Model() { endResetModel(); }
    // The whole text, or the first limit bytes of a file.
    QString get_text(std::uint64_t limit);
    XLineReaderDA& lineReaderDA() { return *reader; }
    const XLineReaderDA& lineReaderDA() const { return *reader; }

    XEventListener<std::function<void()>> listenerModelReset;

    // A physical line longer than this is joined only around the asked row.
    static constexpr std::uint64_t PARAGRAPH_TEXT_LIMIT = 1u << 20;

protected:
    static const XLineInfo& emptyEntry();
    static const std::vector<XLineInfo>& emptyEntries();

    // Declared before the index, which refers to them.
    XByteArray ownBytes;
    // Shared with the other views of the same unchanged file (SharedLineIndex).
    std::shared_ptr<XLineReaderDA> reader;
};

class VEK_PLIND_EXPORT XTextViewModel_File : public XTextViewModel {
    Q_OBJECT
public:
    XTextViewModel_File();
    ~XTextViewModel_File() override;

    // A new model with the file indexed; null (logged) when it cannot be opened.
    static XTextViewModel_File* openFile(const QString& path);
    // A model over the UTF-8 bytes of the text; never null.
    static XTextViewModel_File* fromString(const QString& text);
    // The same over bytes as they are (any encoding, any control bytes).
    static XTextViewModel_File* fromBytes(const QByteArray& bytes);

    bool open(const QString& path);
    // Maps the file without indexing it (logged like open when it cannot).
    bool openMapped(const QString& path);
    // Indexes the mapped file; the hook may cancel (false: the index stays empty). Runs on any
    // one thread while no view shows the model.
    bool buildIndex(unsigned int maxRowBytes, const XLineReaderDA::ProgressHook& progress);
    // Takes an index built elsewhere over the same file, or one shared with other views;
    // between begin and end of a reset. The old one goes on the pool.
    void replaceReader(std::shared_ptr<XLineReaderDA> fresh);
    std::shared_ptr<XLineReaderDA> sharedReader() const { return reader; }
    // Takes the full index of which the rows shown are the first ones (indexed with the same
    // maximum): the rows below are inserted, those shown stay. When they are not its first
    // entries (the file changed) the model is reset instead.
    void appendIndex(std::vector<XLineInfo>&& entries, unsigned int maxRowBytes,
                     bool wrappedExtended);
    // The mapped file's path; empty for a model over bytes of its own.
    QString filePath() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;
    // The indexed bytes (the file's or the text's).
    std::uint64_t memSize() const override;
    bool isWrappedUTF8Extended() const override;
    bool isFileModel() const override { return true; }
    bool reset(unsigned int maxRowBytes) override;
    XUTF8_Detector detect_UTF8(std::uint64_t sampleBytes) override;
    int file_to_screen(unsigned int row) const override;
    const XLineInfo& lineInfoFromRamPos(unsigned int pos) const override;
    const XLineInfo& lineInfoAt(unsigned int row) const override;
    std::vector<const XLineInfo*> paragraphLineInfosAt(unsigned int row) const override;
    const std::vector<XLineInfo>& lineInfos() const override;
    int bytesCount() const override;
    QString midString(unsigned int start, unsigned int end) override;
    int logicalRow(unsigned int pos) const override;
    QString paragraphAtRow(int row, const XLineInfo& info, int& index) override;
    int countRealLines() const override;

private:
    // One model reset, after the current paint, once a read found the file shrunk.
    void resetAfterFault() const;
    mutable bool faultResetPending = false;
};

class VEK_PLIND_EXPORT XTextViewModel_Generated : public XTextViewModel {
    Q_OBJECT
public:
    XTextViewModel_Generated();
    ~XTextViewModel_Generated() override;

    void setArrayString(const std::vector<QString>& strings);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;
    bool isFileModel() const override { return false; }
    bool reset(unsigned int) override { return true; }
    XUTF8_Detector detect_UTF8(std::uint64_t) override { return XUTF8_Detector(); }
    int file_to_screen(unsigned int) const override { return -1; }
    const std::vector<XLineInfo>& lineInfos() const override { return emptyEntries(); }
    int logicalRow(unsigned int pos) const override;

    std::vector<QString> rows;
};

}  // namespace viewText
}  // namespace vek
