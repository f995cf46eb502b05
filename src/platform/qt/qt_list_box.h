// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QPointer>

#include "platform/window.h"

namespace kestrelle::platform::qt {

// A list box over a list widget of single selection.
class QtListBox final : public ListBox {
public:
    explicit QtListBox(QListWidget& list) : list_(&list) {}

    std::vector<std::string> lines() const override;
    void setLines(const std::vector<std::string>& lines) override;
    std::optional<std::size_t> selected() const override;
    void setSelected(std::optional<std::size_t> place) override;

private:
    QPointer<QListWidget> list_;
};

}  // namespace kestrelle::platform::qt
