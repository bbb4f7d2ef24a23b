#pragma once
// A file of a folder tree: an XML node of type "XNodeFile" with "name", "path" and "size".
#include "vek/AbstractFile.h"
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XNodeFile : public AbstractFile {
public:
    XNodeFile();
    ~XNodeFile() override;

    // The "size" attribute's low 32 bits; a missing or unreadable size becomes "0".
    std::uint32_t getSize();
    QString toString() const override;     // "name, 1.234"
    void show(unsigned int indent) const;  // toString() as a DEBUG line
};

}  // namespace vek
