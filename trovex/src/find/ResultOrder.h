#pragma once
// The order of the result rows by one column, in steps that may run apart: the GUI thread takes
// each row's plain value (a name, a path, a number), `makeKeys` turns the values into sort keys
// and `order` sorts them. Both of these touch nothing but the object, so they may run on a pool
// thread while the rows stay with the GUI; once the keys are made, any number of sorts may read
// them at the same time.
#include <QString>

#include <cstddef>
#include <vector>

namespace trovex {

class ResultOrder {
public:
    // Texts compare case-insensitively, as the toolkit's comparison does.
    static ResultOrder texts(std::vector<QString> values);
    // The file names of the paths, as texts: a path is taken at once where the name would be
    // copied out of it on the GUI thread.
    static ResultOrder fileNames(std::vector<QString> paths);
    static ResultOrder numbers(std::vector<qint64> values);

    ResultOrder() = default;

    size_t size() const;
    // Folds the texts (numbers are their own keys).
    void makeKeys();
    // The rows in sorted order: an unstable sort without a second key, so rows with equal keys
    // end as the sort leaves them.
    std::vector<size_t> order(bool ascending) const;
    // The same sort started from the rows in the order given (each row once): rows with equal
    // keys end where a sort of the rows standing in that order leaves them. Another count of
    // rows starts from the rows in turn.
    std::vector<size_t> order(bool ascending, std::vector<size_t> rows) const;

    // Folds the text unit by unit, so that a plain comparison of two folded texts orders as the
    // case-insensitive comparison of the texts does. False for a text with a surrogate pair,
    // which that comparison weighs by its whole code point: such texts are compared as they are.
    static bool fold(const QString& text, QString& folded);

private:
    struct Text {
        QString value;
        QString folded;
        bool plain = false;  // folded holds the key
    };
    static bool less(const Text& a, const Text& b);

    bool byText = false;
    bool namesToTake = false;
    std::vector<Text> textKeys;
    std::vector<qint64> numberKeys;
};

}  // namespace trovex
