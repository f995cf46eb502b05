// SPDX-License-Identifier: MIT
#include "platform/qt/document_tabs.h"

#include <QMouseEvent>

namespace kestrelle::platform::qt {

// Shows a list of open documents as tabs and reports the user's clicks as places in that list. The
// bar decides nothing itself: a close button or middle click only calls closeAsked_, and the tab
// stays until the owner passes a new list to setTabs. A place is therefore an index into the list
// last set.
DocumentTabs::DocumentTabs(std::function<void(std::size_t)> chosen,
                           std::function<void(std::size_t)> closeAsked, QWidget* parent)
    : QTabBar(parent), chosen_(std::move(chosen)), closeAsked_(std::move(closeAsked)) {
    setObjectName("DocumentTabs");
    setAccessibleName("Documents");
    setDocumentMode(true);
    setTabsClosable(true);
    setExpanding(false);
    setElideMode(Qt::ElideMiddle);
    setUsesScrollButtons(true);
    // The keyboard reaches the documents through their own commands, not the bar.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabBar::currentChanged, this, [this](int place) {
        if (!setting_ && place >= 0 && chosen_) chosen_(static_cast<std::size_t>(place));
    });
    connect(this, &QTabBar::tabCloseRequested, this, [this](int place) {
        if (place >= 0 && closeAsked_) closeAsked_(static_cast<std::size_t>(place));
    });
}

void DocumentTabs::setTabs(const std::vector<DocumentTab>& tabs, std::size_t active) {
    // Removing tabs, adding the first one and setting the current index can each emit
    // currentChanged, which the constructor's handler would pass on as the user's choice.
    setting_ = true;
    while (count() > static_cast<int>(tabs.size())) removeTab(count() - 1);
    for (std::size_t place = 0; place < tabs.size(); ++place) {
        const int index = static_cast<int>(place);
        // Tabs already there are reused, so going from 2 documents to 3 adds one tab and rewrites
        // all three texts.
        if (index >= count()) addTab({});
        // A "&" in a file's name is no access key.
        setTabText(index, QString::fromStdString(tabs[place].caption).replace('&', "&&"));
        setTabToolTip(index, QString::fromStdString(tabs[place].tooltip));
    }
    setCurrentIndex(static_cast<int>(active));
    // One document needs no tabs: the title names it.
    setVisible(tabs.size() > 1);
    setting_ = false;
}

std::vector<DocumentTab> DocumentTabs::tabs() const {
    std::vector<DocumentTab> shown;
    for (int index = 0; index < count(); ++index) {
        // Undoes the doubling in setTabs: "a&b" is held as "a&&b" and comes back as "a&b".
        shown.push_back(
            {tabText(index).replace("&&", "&").toStdString(), tabToolTip(index).toStdString()});
    }
    return shown;
}

void DocumentTabs::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // tabAt gives -1 beside the tabs, where a middle click does nothing.
        const int place = tabAt(event->position().toPoint());
        if (place >= 0 && closeAsked_) closeAsked_(static_cast<std::size_t>(place));
        return;
    }
    QTabBar::mouseReleaseEvent(event);
}

}  // namespace kestrelle::platform::qt
