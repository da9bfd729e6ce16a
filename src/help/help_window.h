// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer's window: one help file (HTML) in a browser whose links
// lead through the file. Alt+Left and Alt+Right go back and forward through
// the places visited, Ctrl+F opens a find bar below the page (Enter or
// "Next" finds the next place, Shift+Enter or "Previous" the one before,
// both wrap around the page, Esc closes the bar), and Ctrl+P prints the page.

#include <QMainWindow>

#include <QPoint>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace tallimar::help {

class HelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the file, titled by its <title>; false when it cannot be read.
    bool openFile(const QString &path);

    QTextBrowser *browser() const { return browser_; }
    QWidget *findBar() const { return findBar_; }
    QLineEdit *findBox() const { return findBox_; }
    // What the last search said: empty when the text was found in reading
    // order, else a short note (wrapped around, not found).
    QString findStatus() const;

    void openFindBar();
    void closeFindBar();
    // The next or previous place of the find box's text; false when the
    // page does not hold it.
    bool findNext();
    bool findPrevious();
    void printPage();
    // Back and forward through the places visited; forward shows the place
    // as it was shown when the user went back from it.
    void goBack();
    void goForward();

private:
    bool find(bool backwards);

    QTextBrowser *browser_;
    QWidget *findBar_;
    QLineEdit *findBox_;
    QLabel *findStatus_;
    // Where the page was scrolled to at each place left by going back, the
    // last one on top; a newly followed link drops them, as the browser
    // drops its places ahead.
    std::vector<QPoint> placesAhead_;
    bool stepping_ = false;
};

} // namespace tallimar::help
