/*
 * Gives a widget a size policy that claims spare room both ways, with its size hint as the least
 * height.
 */
#include "vek/plind/XGrowable.h"

#include <QSizePolicy>
#include <QWidget>

namespace vek {

void setGrowablePolicy(QWidget* widget) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    widget->setSizePolicy(policy);
}

}  // namespace vek
