// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The life cycle of a yellow entry box, shared by every calculator: the first
// key of a new value empties the box and clears the screen's results, the key
// filter drops what the box cannot hold, Enter moves on, Delete clears the
// results, a list pick clears them, and leaving the box stores the leading
// number into InputValues and shows it in the box's display form. Pasted
// text (the keyboard's paste keys, the middle mouse button) and text from an
// input method are typed character by character under the same rules.

#include "core/common/display_form.h"
#include "core/common/messages.h"
#include "core/state/app_state.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QWidget;

namespace tallimar::ui {

class UserInteraction;

enum class KeyFilter { Decimal, Integer };

struct EntryRules
{
    int index = 0; // element of InputValues
    KeyFilter filter = KeyFilter::Decimal;
    bool minusAllowed = false; // a minus always starts a new, negative value
    DisplayForm form;
    // Year-count boxes: above the limit the box shows limitMessage and takes limitText.
    int limit = 0;
    Message limitMessage = Message::YearLimit50;
    const char *limitText = "50";
    bool limitSetsEdited = false; // the loan term box
    bool deleteEmptiesBox = false; // the 401(k) boxes
};

class EntryBox : public QObject
{
    Q_OBJECT
public:
    // A combo box with a drop-down list of suggested values.
    EntryBox(QComboBox *box, EntryRules rules, AppState &state, UserInteraction &user,
        std::function<void()> clearResults);
    // A plain text box.
    EntryBox(QLineEdit *box, EntryRules rules, AppState &state, UserInteraction &user,
        std::function<void()> clearResults);

    QWidget *widget() const { return focusWidget_; }
    QLineEdit *edit() const { return edit_; }
    const EntryRules &rules() const { return rules_; }

    void setNext(QWidget *next) { next_ = next; }
    // A box whose meaning changes with a choice on its screen shows its value
    // in another form from then on.
    void setForm(DisplayForm form) { rules_.form = std::move(form); }
    // Stores value at the box's index and shows it in its display form
    // (width overrides the form's width, as some screens do at load).
    void setValue(Money value, int width = 0);
    // The box's LostFocus handling, also run when the focus leaves it.
    void lostFocus();
    // Replaces the standard store of a left box (the number into InputValues,
    // shown in the display form) for boxes that store something else.
    void setStore(std::function<void(Money typed)> store) { store_ = std::move(store); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init(std::function<void()> clearResults);
    bool keyPress(QKeyEvent *event);
    bool mouseRelease(QObject *watched, QMouseEvent *event);
    bool inputMethod(QObject *watched, QInputMethodEvent *input);
    void focusChange(QObject *watched, QEvent *event);
    // Pasted or composed text, typed as its characters would be.
    void typeText(const QString &text);
    void startNewValue();

    QPointer<QWidget> focusWidget_;
    QLineEdit *edit_ = nullptr;
    QPointer<QWidget> next_;
    EntryRules rules_;
    AppState &state_;
    UserInteraction &user_;
    std::function<void()> clearResults_;
    std::function<void(Money)> store_;
};

// Styles a widget as a yellow entry box.
void makeYellow(QWidget *widget);

} // namespace tallimar::ui
