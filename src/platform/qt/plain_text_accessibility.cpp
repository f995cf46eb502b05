// SPDX-License-Identifier: MIT
#include "platform/qt/plain_text_accessibility.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "platform/qt/plain_text_view.h"

namespace kestrelle::platform::qt {

namespace {

// Offsets are the view's: UTF-16 units, one between lines, as Qt's accessibility counts.
class PlainTextAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit PlainTextAccessible(PlainTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // The object holds two text interfaces as separate bases, each at its own address, so each
    // cast must name the base asked for: the caller gets a bare void* and reads it as just that
    // interface. Other kinds go to the widget's own answer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is one selection at most, at index 0; other indexes, and a view with nothing
        // selected, answer 0 and 0. A selection made backward has its anchor after its position,
        // so the two are put in order: anchor 9 and position 4 give 4 and 9.
        if (index != 0 || !view().hasSelection()) return;
        *start = static_cast<int>(std::min(view().anchor(), view().position()));
        *end = static_cast<int>(std::max(view().anchor(), view().position()));
    }
    int selectionCount() const override { return view().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Collapses the selection onto the caret, which stays where it was: anchor 4 and position 9
    // leave both at 9.
    void removeSelection(int /*index*/) override {
        view().setSelection(view().position(), view().position());
    }
    void setSelection(int /*index*/, int start, int end) override {
        view().setSelection(start, end);
    }
    int cursorPosition() const override { return static_cast<int>(view().position()); }
    void setCursorPosition(int position) override { view().setSelection(position, position); }

    // Forwards only, but is needed: text(int, int) declared alone would hide this overload in this
    // class.
    QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }
    QString text(int start, int end) const override {
        const text_buffer::TextBuffer& buffer = view().buffer();
        const text_buffer::Line text =
            buffer.text({buffer.positionOf(start), buffer.positionOf(end)});
        // A QChar is one UTF-16 unit, so the units are read as they are; QString copies them,
        // since the line read from the buffer ends with this call.
        return QString(reinterpret_cast<const QChar*>(text.data()),
                       static_cast<qsizetype>(text.size()));
    }
    int characterCount() const override { return static_cast<int>(view().buffer().length()); }

    QRect characterRect(int offset) const override {
        QRect place = view().cursorRect(offset);
        const QRect next = view().cursorRect(offset + 1);
        // A character is as wide as the step to the next offset's caret: x 40 and then 47 on the
        // same row give 7. At a row's end the next caret is on another row, and in text that runs
        // right to left it is not further right; the font's average width stands in there.
        place.setWidth(next.y() == place.y() && next.x() > place.x()
                           ? next.x() - place.x()
                           : QFontMetrics(view().textFont()).averageCharWidth());
        return place.translated(view().viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(view().offsetAt(view().viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int /*end*/) override { view().scrollToOffset(start); }
    // The text has no attributes, so whatever the offset, the answer is one run that covers it
    // all.
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting is replacing with nothing, and inserting is replacing an empty range, so all edits
    // from a screen reader pass here. The selection that the user had is not put back.
    void replaceText(int start, int end, const QString& text) override {
        view().setSelection(start, end);
        view().insertText(text);
    }

private:
    PlainTextView& view() const { return *static_cast<PlainTextView*>(widget()); }
};

QAccessibleInterface* plainTextAccessible(const QString& key, QObject* object) {
    // The cast below rests on this comparison of class names. A null answer leaves the object to
    // Qt's other factories.
    if (key == QLatin1String(PlainTextView::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType()) {
        return new PlainTextAccessible(static_cast<PlainTextView*>(object));
    }
    return nullptr;
}

}  // namespace

void installPlainTextAccessibility() {
    // A static local is initialised once, even when threads race to it, so the factory is
    // installed on the first call alone.
    static const bool installed = [] {
        QAccessible::installFactory(plainTextAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace kestrelle::platform::qt
