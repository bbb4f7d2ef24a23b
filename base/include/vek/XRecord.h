#pragma once
// An attribute record over an ordered map (keys in ascending order of the toolkit's string
// comparison). Every typed access goes through the virtual getString, setString and
// hasAttribute, so a derived class changes them all at once.
//
// Text forms: integers in decimal, reals "%f" (six decimals, point, no exponent), booleans
// "true" / "false", lists and geometry joined with "," and no blanks, blocks and base64
// strings as base64 of their bytes.
#include "vek/AbstractXRecord.h"
#include "vek/BaseExport.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QByteArray;
class QMargins;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;

namespace vek {

class AbstractMemory;
struct Res;
class StringEnum;
class String64;
class XMem;

struct VEK_BASE_EXPORT XRecord : public AbstractXRecord {
    // Defaults for callers of the geometry getters.
    static const QPoint QPOINT_DEFAULT;      // 0, 0
    static const QPointF QPOINT_F_DEFAULT;   // 0.0, 0.0
    static const QSize QSIZE_DEFAULT;        // -1, -1
    static const QSizeF QSIZE_F_DEFAULT;     // -1.0, -1.0
    static const QRect QRECT_DEFAULT;        // the null rectangle
    static const QRectF QRECT_F_DEFAULT;     // 0.0, 0.0, 0.0, 0.0
    static const QMargins QMARGINS_DEFAULT;  // 0, 0, 0, 0
    static const Res RES_DEFAULT;            // 0 by 0

    XRecord();
    XRecord(const XRecord& other);
    XRecord(XRecord&& other) noexcept;  // the source is left empty
    XRecord& operator=(const XRecord& other);
    XRecord& operator=(XRecord&& other) noexcept;

    // ---- interface ----
    // The record's own listing; only the node listing consults the formatter.
    void showContents(unsigned int indent, unsigned int level,
                      const KeyValueFormatter& formatter) const override;
    // ", attributes:N, {a: '1', b: 'x'}"
    QString toString() const override;
    // "a: '1', b: 'x'"
    QString toStringAttributes() const override;
    QString realTypeAsString() const override;

    void setBool(const QString& key, bool value) override;
    // An empty key stores nothing and logs a warning.
    void setString(const QString& key, const QString& value) override;
    void setShort(const QString& key, qint16 value) override;
    void setInt(const QString& key, qint32 value) override;
    void setUInt(const QString& key, quint32 value) override;
    void setLong(const QString& key, qint64 value) override;
    void setULong(const QString& key, quint64 value) override;
    void setFloat(const QString& key, float value) override;
    void setDouble(const QString& key, double value) override;

    // Every getter answers def when the attribute is missing; a present empty value is
    // the empty text, not def.
    QString getString(const QString& key, const QString& def) const override;
    qint16 getShort(const QString& key, qint16 def) const override;   // low 16 bits of getInt
    qint32 getInt(const QString& key, qint32 def) const override;     // def when not a number
    quint32 getUInt(const QString& key, quint32 def) const override;  // low 32 bits of getLong
    qint64 getLong(const QString& key, qint64 def) const override;
    quint64 getULong(const QString& key, quint64 def) const override;
    float getFloat(const QString& key, float def) const override;
    double getDouble(const QString& key, double def) const override;  // 0 when not a number

    quint32 countAttributes() const override;
    bool hasAttributes() const override;
    bool hasAttribute(const QString& key) const override;
    bool isString(const QString& key, const QString& text) const override;
    bool hasKey(const QString& key) const override;
    void setName(const QString& name) override;
    bool isName(const QString& name) const override;
    QString getName() const override;  // empty when "name" is missing or empty
    bool hasName() const override;
    bool isEnabled(bool def) const override;
    void setEnabled(bool on) override;
    void clear() override;
    bool isEmpty() const override;

    // ---- added by the record ----
    virtual ~XRecord();
    // semicolonSyntax false: key="value" pairs separated by blanks; true: key=value pieces
    // separated by ";" (and by line ends with lineSeparators). Pairs are added.
    virtual void fromString(const QString& text, bool semicolonSyntax, bool lineSeparators);
    virtual void fromEnvironment();  // adds the process environment
    // Display texts only, unquoted: "a=1 b=x y" and "--a 1 --b x y".
    virtual QString toStringEnv() const;
    virtual QString toStringCmd() const;
    virtual void setVisible(bool on);
    virtual void reset();  // changes nothing

    QStringList keys() const { return map_.keys(); }
    QString firstKey() const;
    const QMap<QString, QString>& getAttributes() const { return map_; }
    QString getSetString(const QString& key, const QString& def);
    void removeAttrib(const QString& key) { map_.remove(key); }

    // "true" or "on" in any case, or an integer above 0.
    bool getBool(const QString& key, bool def) const;
    bool isBool(const QString& key, bool def) const { return getBool(key, def); }
    bool hasEnabledFlag() const { return hasAttribute(QStringLiteral("enabled")); }
    bool isVisible(bool def) const;
    bool hasVisibleFlag() const { return hasAttribute(QStringLiteral("visible")); }

    // The target's attributes are replaced by these, except an empty "name".
    void copyAttributesTo(AbstractXRecord* target) const;

    // ---- lists and blocks ----
    void setArrayFloat(const QString& key, const float* values, unsigned int count);
    // Exactly count floats (missing or bad tokens 0.0); false when the attribute is missing.
    bool getArrayFloat(const QString& key, float* values, unsigned int count) const;
    QStringList getArrayString(const QString& key) const;
    bool hasArray(const QString& key) const;
    void set_string_array(const QString& key, const QStringList& list);
    QStringList get_string_array(const QString& key) const;
    void set_mem(const QString& key, const AbstractMemory& memory);
    XMem get_mem(const QString& key) const;
    void setBase64String(const QString& key, const QString& text);
    QString getBase64String(const QString& key, const QString& def) const;
    // Bytes as "0, 65, 255", that text stored in base64.
    void setQByteArray(const QString& key, const QByteArray& bytes);
    QByteArray getQByteArray(const QString& key) const;
    void setStringEnum(const QString& key, const StringEnum& value);
    StringEnum getStringEnum(const QString& key, const StringEnum& def) const;
    void setString64(const QString& key, const String64& value);  // stores the plain text
    // The value when it names an existing regular file, else def.
    QString getExistingFile(const QString& key, const QString& def) const;

    // ---- geometry and resolution: "x,y", "w,h", "x,y,w,h", "l,t,r,b" ----
    // A getter answers def unless the value has exactly the right number of pieces; a piece
    // that does not convert gives 0 (integers) or 1.0 (reals).
    void setQPoint(const QString& key, const QPoint& p);
    QPoint getQPoint(const QString& key, const QPoint& def) const;
    void setQPointF(const QString& key, const QPointF& p);
    QPointF getQPointF(const QString& key, const QPointF& def) const;
    void setQSize(const QString& key, const QSize& s);
    QSize getQSize(const QString& key, const QSize& def) const;
    void setQSizeF(const QString& key, const QSizeF& s);
    QSizeF getQSizeF(const QString& key, const QSizeF& def) const;
    void setQRect(const QString& key, const QRect& r);
    QRect getQRect(const QString& key, const QRect& def) const;
    void setQRectF(const QString& key, const QRectF& r);
    QRectF getQRectF(const QString& key, const QRectF& def) const;
    void setQMargins(const QString& key, const QMargins& m);
    QMargins getQMargins(const QString& key, const QMargins& def) const;
    void setRes(const QString& key, const Res& r);
    Res getRes(const QString& key, const Res& def) const;

protected:
    // Walks the attributes in key order; last is true for the final one.
    void attributesLoop(const std::function<void(QString& out, const QString& key,
                                                 const QString& value, bool last)>& writer,
                        QString& out) const;

private:
    QMap<QString, QString> map_;
};

// key="value" pairs separated by blanks, added to the record.
VEK_BASE_EXPORT void parseAttributesClassic(const QString& text, AbstractXRecord& record);

}  // namespace vek
