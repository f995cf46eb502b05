// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>
#include <QPointer>

#include "platform/window.h"

namespace kestrelle::platform::qt {

// A check box over Qt's; the program's own setChecked raises no click, the user's tick does.
class QtCheckBox final : public CheckBox {
public:
    explicit QtCheckBox(QCheckBox& box) : box_(&box) {}

    bool checked() const override { return box_ != nullptr && box_->isChecked(); }
    void setChecked(bool checked) override {
        if (box_ != nullptr) box_->setChecked(checked);
    }

private:
    QPointer<QCheckBox> box_;
};

}  // namespace kestrelle::platform::qt
