// SPDX-License-Identifier: MIT
#pragma once

#include <QTabBar>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/main_window.h"

namespace kestrelle::platform::qt {

// The tabs above the document area, shown while more than one document is open: one for each,
// with its close button; a middle click closes a tab too, as in every tabbed editor.
class DocumentTabs final : public QTabBar {
public:
    DocumentTabs(std::function<void(std::size_t)> chosen,
                 std::function<void(std::size_t)> closeAsked, QWidget* parent);

    // Setting them is no choice of the user's: nothing is raised.
    void setTabs(const std::vector<DocumentTab>& tabs, std::size_t active);
    std::vector<DocumentTab> tabs() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(std::size_t)> chosen_;
    std::function<void(std::size_t)> closeAsked_;
    bool setting_ = false;
};

}  // namespace kestrelle::platform::qt
