// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallimar::ui {

// Gives widgets the names and interfaces that screen readers ask for. Captions lose their
// access-key marks here, so "E&xit to Menu" is spoken as "Exit to Menu", and the result names
// boxes, groups and push buttons. Creating an EntryComboBox or PickList, or calling
// installAccessibleInterfaces, registers one factory with Qt, which calls it when an object's
// interface is first wanted. The factory wraps the widget in one of three interfaces that keep no
// copy of its state but read it at each question.
QString spokenName(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A doubled ampersand stands for a real one: the increment skips the second, so "A &&
            // B" gives "A & B". The bounds check lets a single ampersand at the very end simply
            // drop out.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    // Also turns line breaks and runs of blanks into single blanks, so a caption set on two lines
    // is read as one phrase.
    return out.simplified();
}

void nameWidget(QWidget *box, const QString &name)
{
    box->setAccessibleName(name);
    // The line edit inside a combo box answers for the box's text.
    if (auto combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

// The buddy link lets the caption's access key move focus to the box. The name is taken from the
// caption's text at this moment, so a caption changed later needs another call.
void nameByCaption(QWidget *box, QLabel *caption)
{
    caption->setBuddy(box);
    nameWidget(box, spokenName(caption->text()));
}

namespace {

// An EntryComboBox as an editable text. Its line edit holds the text; the
// list of suggested values is a popup of its own, so the box has no
// children.
class AccessibleEntryBox : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The EditableText role presents the box as a text field rather than as a combo box.
    explicit AccessibleEntryBox(EntryComboBox *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = true;
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    // These three answers belong together: a count of 0, no child at any index and -1 for every
    // lookup. Changing one means changing all.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    // Qt finds the text functions below through this cast. The static_cast matters because the
    // class has two bases: the void pointer must point at the text interface part, not at the
    // start of the object.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        // The popup is not a child here, so this action is how a client opens the list of
        // suggestions.
        return QStringList(showMenuAction()) << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

    // The text, caret and selection are the line edit's.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // Start and end are zeroed first, so without a line edit the caller gets an empty
        // selection rather than unset numbers.
        if (auto t = edit())
            t->selection(index, start, end);
    }
    // The line edit's interface is looked up afresh at each call instead of being kept, so a
    // replaced line edit is picked up; without one the counts and the caret are 0.
    int selectionCount() const override { return edit() ? edit()->selectionCount() : 0; }
    void addSelection(int start, int end) override
    {
        if (auto t = edit())
            t->addSelection(start, end);
    }
    void removeSelection(int index) override
    {
        if (auto t = edit())
            t->removeSelection(index);
    }
    void setSelection(int index, int start, int end) override
    {
        if (auto t = edit())
            t->setSelection(index, start, end);
    }
    int cursorPosition() const override { return edit() ? edit()->cursorPosition() : 0; }
    void setCursorPosition(int position) override
    {
        if (auto t = edit())
            t->setCursorPosition(position);
    }
    QString text(int start, int end) const override
    {
        return edit() ? edit()->text(start, end) : QString();
    }
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return edit() ? edit()->textBeforeOffset(offset, boundary, start, end) : QString();
    }
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return edit() ? edit()->textAfterOffset(offset, boundary, start, end) : QString();
    }
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return edit() ? edit()->textAtOffset(offset, boundary, start, end) : QString();
    }
    int characterCount() const override { return edit() ? edit()->characterCount() : 0; }
    QRect characterRect(int offset) const override
    {
        return edit() ? edit()->characterRect(offset) : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // -1 means that no character lies at the point.
        return edit() ? edit()->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        if (auto t = edit())
            t->scrollToSubstring(start, end);
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return edit() ? edit()->attributes(offset, start, end) : QString();
    }

private:
    // The cast holds because the constructor accepts only an EntryComboBox.
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    // Borrows the text interface Qt provides for the inner line edit. Qt owns it, so it is not
    // deleted here. The result is null when the box has no line edit or Qt has no interface for
    // it, which is why every caller checks.
    QAccessibleTextInterface *edit() const
    {
        QAccessibleInterface *line = box()->lineEdit()
            ? QAccessible::queryAccessibleInterface(box()->lineEdit())
            : nullptr;
        return line ? line->textInterface() : nullptr;
    }
};

// A PickList as a combo box whose name is its own (its caption's), where
// the toolkit's combo boxes on this platform say their value as their name.
class AccessiblePickList : public QAccessibleWidget
{
public:
    explicit AccessiblePickList(PickList *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        // Without a name of its own the box falls through to the toolkit's answer below.
        if (t == QAccessible::Name && !box()->accessibleName().isEmpty())
            return box()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.expandable = true;
        // Follows the popup itself, so the list is reported as expanded exactly while its view is
        // visible.
        st.expanded = box()->view() && box()->view()->isVisible();
        return st;
    }
    // The list of choices is the one child.
    int childCount() const override { return box()->view() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view())
                                           : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares the widgets behind the interfaces, not the interface pointers; the view is
        // child 0, matching child().
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        // Both actions open the popup in doAction; the toolkit's other actions are not offered.
        return QStringList { showMenuAction(), pressAction() };
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction())
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// A push button as the toolkit presents it, but with its access key as its
// accelerator whether or not it is the default button.
class AccessiblePushButton : public QAccessibleWidget
{
public:
    explicit AccessiblePushButton(QPushButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        // Qt reports a button as the controller of widgets connected to a signal registered this
        // way.
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.pressed = button()->isDown();
        st.checkable = button()->isCheckable();
        st.checked = button()->isChecked();
        st.defaultButton = button()->isDefault();
        st.hasPopup = button()->menu() != nullptr;
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return button()->accessibleName().isEmpty() ? spokenName(button()->text())
                                                        : button()->accessibleName();
        case QAccessible::Accelerator:
            // Qt derives a button's shortcut from the ampersand in its text, so "&To Printer"
            // normally gives Alt+T. The native form is meant for the user to read, while
            // keyBindingsForAction returns the portable one.
            return button()->shortcut().isEmpty()
                ? QAccessibleWidget::text(t)
                : button()->shortcut().toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override
    {
        return QStringList(pressAction()) << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        // A disabled button ignores clients just as it ignores the mouse.
        if (!widget()->isEnabled())
            return;
        // animateClick shows the button pressed and emits clicked a moment later, so this call
        // returns before the handler runs and a dialog opened there does not hold up the client.
        if (actionName == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(actionName);
    }
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction() && !button()->shortcut().isEmpty())
            return { button()->shortcut().toString() };
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }
};

// Qt asks with the object's own class name first and then with each base class in turn. A PickList
// is therefore matched before its QComboBox base is tried, and a class derived from QPushButton is
// still caught at the QPushButton step. Returning null passes the question on; a returned
// interface belongs to Qt.
QAccessibleInterface *entryBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QPushButton"))
        if (auto button = qobject_cast<QPushButton *>(object))
            return new AccessiblePushButton(button);
    if (className == QLatin1String(EntryComboBox::staticMetaObject.className()))
        if (auto box = qobject_cast<EntryComboBox *>(object))
            return new AccessibleEntryBox(box);
    if (className == QLatin1String(PickList::staticMetaObject.className()))
        if (auto box = qobject_cast<PickList *>(object))
            return new AccessiblePickList(box);
    return nullptr;
}

} // namespace

EntryComboBox::EntryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Asked before the toolkit's own, as it goes by the most derived class.
    QAccessible::installFactory(entryBoxFactory);
    // Creates the line edit; before this lineEdit() is null, so the connection below has to come
    // after it.
    setEditable(true);
    // The box's value is its line edit's text.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // Skips building an event on every keystroke while no assistive client is listening.
        if (!QAccessible::isActive())
            return;
        // The event names the box, not the line edit, as the object whose value changed. It can
        // live on the stack because it is used only during the call.
        QAccessibleValueChangeEvent event(this, text);
        QAccessible::updateAccessibility(&event);
    });
}

void installAccessibleInterfaces()
{
    // Lets push buttons get their interface even before any EntryComboBox or PickList exists. Qt
    // keeps a factory once however often it is installed, so the repeated calls do no harm.
    QAccessible::installFactory(entryBoxFactory);
}

PickList::PickList(QWidget *parent)
    : QComboBox(parent)
{
    QAccessible::installFactory(entryBoxFactory);
    // No line edit is made, so nameWidget names the box alone.
    setEditable(false);
}

OptionGroup::OptionGroup(QLabel *caption, QWidget *parent)
    : QGroupBox(spokenName(caption->text()), parent)
{
    // Each option is labelled by the group's title, which names the group.
    setFlat(true);
}

// Painting nothing leaves the title readable for assistive clients without drawing it a second
// time; the options inside are widgets of their own and still paint themselves.
void OptionGroup::paintEvent(QPaintEvent *)
{
    // The caption under the group shows its title.
}

// Unlike nameByCaption this sets only the link and no fixed name on the result.
void tieToCaption(QLabel *result, QLabel *caption)
{
    caption->setBuddy(result);
}

} // namespace tallimar::ui
