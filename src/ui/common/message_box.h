#pragma once
// AMsgbox: the small modal form that shows one catalogue message. It closes
// only through its "E&xit" button.

#include <QDialog>

class QPlainTextEdit;

namespace tallimar::ui {

class AMsgbox : public QDialog
{
    Q_OBJECT
public:
    AMsgbox(const QString &text, QWidget *parent);
    QString text() const;

protected:
    void reject() override { } // no control box: Escape does not close it
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *textMsg_;
    bool exiting_ = false;
};

// Geometry of a small dialog placed relative to the outer window, in twips;
// height and width are the form's outer size.
void placeDialog(QDialog *dialog, QWidget *parent, int top, int left, int height, int width);
// The twips scale of the screen a widget belongs to.
double scaleOf(const QWidget *widget);

} // namespace tallimar::ui
