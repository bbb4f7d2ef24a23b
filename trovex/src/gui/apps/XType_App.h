#pragma once
// The value-tree supporter named "app": writes, reads and shows the program records (type
// "XApp") on top of the standard types.
#include "vek/XTypeSupporter.h"

namespace trovex {

class XType_App : public vek::XTypeSupporter {
public:
    XType_App();
    ~XType_App() override;

    // The one supporter of the process, made before main runs.
    static const XType_App& instance();

    QString arrayAsString(const vek::XTreeArray& array) const override;
    bool showArray(const vek::XTreeArray& array, unsigned int indent) const override;

protected:
    bool readTreeArray(vek::XDataStream& stream, const QString& elementType, vek::XVal& value,
                       std::uint64_t count) const override;
    bool writeTree(vek::XDataStream& stream, const vek::XVal& value) const override;
    bool readTree(vek::XDataStream& stream, vek::XVal& value,
                  const QString& typeName) const override;
};

}  // namespace trovex
