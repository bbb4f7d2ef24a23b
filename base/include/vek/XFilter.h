#pragma once
// A search request: which files (file filter) and what inside them (content filter).
#include "vek/BaseExport.h"
#include "vek/XContentFilter.h"
#include "vek/XFileFilter.h"

#include <QString>

namespace vek {
namespace find {

struct VEK_BASE_EXPORT XFilter {
    XFileFilter fileFilter;
    XContentFilter contentFilter;

    bool isValid() const { return true; }
    explicit operator bool() const { return isValid(); }
    bool has_content_filter() const { return contentFilter.hasContents(); }
    QString toString() const;
};

}  // namespace find
}  // namespace vek
