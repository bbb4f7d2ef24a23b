#pragma once
// Match rules for XNodeDir::search: a filter collects the nodes it matches (the nodes stay
// owned by their tree).
#include "vek/BaseExport.h"

#include <QString>

#include <vector>

namespace vek {

class AbstractFile;

class VEK_BASE_EXPORT SearchFilter {
public:
    SearchFilter() = default;
    SearchFilter(const SearchFilter& other) = default;
    SearchFilter(SearchFilter&& other) noexcept = default;
    SearchFilter& operator=(const SearchFilter& other) = default;
    SearchFilter& operator=(SearchFilter&& other) noexcept = default;
    virtual ~SearchFilter();

    // True, and the file appended to results, when it matches.
    virtual bool match(AbstractFile* file) = 0;
    virtual void show(unsigned int indent) const;

    bool hasResult() const { return !results.empty(); }

    std::vector<AbstractFile*> results;
    bool firstOnly = false;  // the search stops at the first result
};

// A plain text test on the node's path: it ends with fileName (or contains it, with anywhere),
// so "a.txt" also matches ".../data.txt".
class VEK_BASE_EXPORT SearchFileName : public SearchFilter {
public:
    SearchFileName() = default;
    SearchFileName(const QString& name, bool ignoreCase, bool anywhere);
    ~SearchFileName() override;

    bool match(AbstractFile* file) override;

    QString fileName;
    bool ignoreCase = false;
    bool anywhere = false;
};

}  // namespace vek
