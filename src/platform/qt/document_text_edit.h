#pragma once

#include <QTextEdit>

namespace kestrelle::platform::qt {

// The document's rich-text control. Text dropped or pasted by the middle mouse button
// enters as plain text in the insertion font, as typed text does.
class DocumentTextEdit final : public QTextEdit {
    Q_OBJECT
public:
    explicit DocumentTextEdit(QWidget* parent);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace kestrelle::platform::qt
