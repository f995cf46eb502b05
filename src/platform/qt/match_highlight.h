// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "platform/qt/plain_text_find.h"
#include "platform/rich_text_box.h"

namespace kestrelle::platform::qt {

class DocumentControl;

// The marks on the matches of a text in the part of the document that the control shows
// (RichTextBox::highlightMatches), made anew for the lines on the screen whenever the text
// scrolls, changes or is laid out anew: the plain view's own marks, the rich view's extra
// selections. A child of the control.
class MatchHighlight final : public QObject {
public:
    // More marks than this in view are a text that matches nearly everywhere: the first ones
    // make that plain, and the view paints each of them.
    static constexpr int kMostMarks = 1000;
    // The marks stop at a line's end once they have taken this long: an expression that
    // backtracks over every line may cost milliseconds a line, and the view waits for them.
    static constexpr qint64 kLongestMarkingMs = 8;

    explicit MatchHighlight(DocumentControl& control);

    // An empty text, or one that is no regular expression, marks nothing.
    void show(const QString& text, const FindOptions& options);
    // The view shows another document: the marks follow.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename View>
    void watch(View& view);
    void mark();
    void markPlain();
    void markRich();

    DocumentControl& control_;
    std::optional<PlainTextFind> search_;
    // The marks are made once the events that moved the text are all handled.
    QTimer pending_;
};

}  // namespace kestrelle::platform::qt
