#pragma once
// One symbol of a compiled content expression: a search term with its options, an operator
// or a bracket.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {
namespace find {

struct VEK_BASE_EXPORT XSymbol {
    enum Type : qint32 {
        FIND = 0,
        AND = 1,
        OR = 2,
        NOT = 3,
        BRACKET_OPEN = 4,
        BRACKET_CLOSE = 5,
        INVALID = 6,  // only the stand-by symbols handed out for reads past the end
    };

    Type type = INVALID;
    QString text;             // the term (FIND only)
    bool ignoreCase = false;  // option "i"
    bool word = false;        // option "w"
    qint32 countMinimum = 0;  // option number: least hits of the term; 0 = no minimum

    XSymbol() = default;
    explicit XSymbol(Type t) : type(t) {}
    XSymbol(Type t, const QString& term) : type(t), text(term) {}

    bool isValid() const { return static_cast<qint32>(type) < 6; }
    explicit operator bool() const { return isValid(); }

    bool isFind() const { return type == FIND; }
    bool isOperator() const { return type == AND || type == OR || type == NOT; }
    bool is_op_AND() const { return type == AND; }
    bool is_op_OR() const { return type == OR; }
    bool is_op_NOT() const { return type == NOT; }
    bool isBracket() const { return type == BRACKET_OPEN || type == BRACKET_CLOSE; }
    bool isBracketOpen() const { return type == BRACKET_OPEN; }
    bool isBracketClose() const { return type == BRACKET_CLOSE; }

    // "&", "|", "~", "(", ")"; a term as text{w,i,countMinimum} with the options it has.
    QString toString() const;
};

}  // namespace find
}  // namespace vek
