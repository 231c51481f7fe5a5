#pragma once

#include <QPlainTextEdit>

namespace kivo {

// The multi-line text box that users type into. A paste of nothing (an empty clipboard or
// selection, as on a desktop where nothing has been copied yet) inserts nothing: Qt's own text
// box dies on it under X11.
class MultiLineTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace kivo
