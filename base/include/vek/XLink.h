#pragma once
// A link to another object of the same hierarchy: the target (not owned) and its path, so
// that the link survives saving and loading.
#include "vek/BaseExport.h"
#include "vek/XObject.h"

#include <QString>

namespace vek {

class XTree;

class VEK_BASE_EXPORT XLink : public XObject {
public:
    XLink();
    explicit XLink(const QString& url);
    // The target and its current path.
    explicit XLink(XObject* target);
    XLink(XLink&& other) noexcept;
    XLink& operator=(XLink&& other) noexcept;
    XLink(const XLink&) = delete;
    XLink& operator=(const XLink&) = delete;
    ~XLink() override;

    QString toString(const XTypeSupporter& supporter) const override;
    std::uint8_t category() const override { return CAT_LINK; }

    XObject* object() const { return target_; }
    void setObject(XObject* target) { target_ = target; }
    const QString& url() const { return url_; }
    void setURL(const QString& url) { url_ = url; }
    bool isValid() const { return target_ != nullptr; }
    explicit operator bool() const { return target_ != nullptr; }

    // Walks the url from the owner tree and takes the tree found as target.
    bool URL_to_pointer(XTree* owner);
    // The url becomes the target's path; false without a target.
    bool pointer_to_URL();

    // The url that names the object: its path, or "/" for a root, whose path is empty.
    static QString urlOf(const XObject* object);

    static const QString str_XLink;

private:
    XObject* target_ = nullptr;
    QString url_;
};

}  // namespace vek
