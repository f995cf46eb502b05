// SPDX-License-Identifier: MIT
#include "platform/qt/qt_list_box.h"

#include <QSignalBlocker>

namespace kestrelle::platform::qt {

// Reads and sets the rows and the selection of a list widget, by zero-based row; once the widget
// is gone, reads give empty results and writes do nothing.
std::vector<std::string> QtListBox::lines() const {
    std::vector<std::string> lines;
    if (list_ == nullptr) return lines;
    for (int row = 0; row < list_->count(); ++row)
        lines.push_back(list_->item(row)->text().toStdString());
    return lines;
}

void QtListBox::setLines(const std::vector<std::string>& lines) {
    if (list_ == nullptr) return;
    // The program's own change: no selChange.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& line : lines) list_->addItem(QString::fromStdString(line));
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

std::optional<std::size_t> QtListBox::selected() const {
    if (list_ == nullptr) return std::nullopt;
    // Asks for the selected items, not the current row: a row can be current without being
    // selected.
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    return static_cast<std::size_t>(list_->row(chosen.front()));
}

void QtListBox::setSelected(std::optional<std::size_t> place) {
    if (list_ == nullptr) return;
    const QSignalBlocker quiet(list_);
    // A place past the end counts as no choice: with 3 rows, place 3 clears the selection and
    // place 2 selects the last row.
    if (!place || *place >= static_cast<std::size_t>(list_->count())) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        return;
    }
    list_->setCurrentRow(static_cast<int>(*place));
}

}  // namespace kestrelle::platform::qt
