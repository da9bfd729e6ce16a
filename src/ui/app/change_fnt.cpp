// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/change_fnt.h"

#include "core/common/number_format.h"
#include "core/common/settings.h"
#include "ui/common/accessible_names.h"
#include "ui/common/entry_box.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/text_box_rules.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallimar::ui {

namespace {

QLabel *boxLabel(const QString &text, const QColor &background, QWidget *parent)
{
    auto label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    // Plain text, so that a caption is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundColour(label, background);
    return label;
}

// The key filter of both text boxes: a double quote is dropped and every other character is typed.
KeyVerdict noDoubleQuote(char32_t c)
{
    return c == '"' ? KeyVerdict::Drop : KeyVerdict::Type;
}

std::string trimmed(const std::string &text)
{
    // Takes off blanks but no other white space. For "  $ " the first and last non-blank are both
    // at 2, so one character, "$", is left. An empty or all-blank text gives an empty one, and
    // after that check the search from the end must succeed.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

ChangeFnt::ChangeFnt(
    AppState &state, UserInteraction &user, std::filesystem::path settingsFile, QWidget *parent)
    : SmallForm(parent)
    , state_(state)
    , settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("ChangeFnt"));
    setWindowTitle(QStringLiteral("Personalize"));
    placeDialog(this, parent, 600, 3030, 5145, 3870);
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale_));

    // The order counts: applyBoxRules() needs the boxes made by addTextBoxes(), and showSettings()
    // fills and focuses controls that must exist by then. The pointers to them hold nothing valid
    // before these calls.
    addFontChoices();
    addTextBoxes();
    addExitBar();
    applyBoxRules(user);
    fitContents();
    showSettings();
}

void ChangeFnt::addFontChoices()
{
    auto frame = new QGroupBox(QStringLiteral("Change Printer Font"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(px(240), px(150), px(3270), px(2025));
    const char *captions[] = { "Standard Printer Font", "Courier New 10 point font",
        "Courier New 11 point font", "Courier New 12 point font" };
    // The captions and these tops run in step, one for each of the FontChoiceCount buttons, and
    // the index is the number kept in the settings. Reordering them would change what a saved
    // choice means.
    const int tops[] = { 360, 760, 1140, 1560 };
    for (int k = 0; k < FontChoiceCount; ++k) {
        // The shared parent makes the buttons exclude one another, so checking one releases the
        // other three.
        options_[k] = new QRadioButton(QString::fromLatin1(captions[k]), frame);
        options_[k]->setObjectName(QStringLiteral("PtrFt%1").arg(k));
        options_[k]->setGeometry(px(180), px(tops[k]), px(2950), px(300));
        // The choice holds at once; the next printout uses it.
        connect(options_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            // A change reaches two buttons. Going from 0 to 2, button 0 reports off and is passed
            // over, and button 2 reports on and stores 2.
            if (on)
                state_.settings.printerFontChoice = k;
        });
    }
}

void ChangeFnt::addTextBoxes()
{
    // The two texts the form keeps, each a cyan caption over or beside its yellow box.
    struct TextBoxPlace
    {
        const char *caption;
        const char *labelName;
        Qt::Alignment captionAlignment;
        // Left, top, width and height, before px() turns them into pixels; boxRect is the same.
        int labelRect[4];
        const char *boxName;
        int maxLength;
        int boxRect[4];
    };
    // The first caption ends at 240 + 2955 = 3195, just where its box begins. The second one
    // reaches from 2700 down to 3345 and its box, from 3015 to 3300, lies within it.
    const TextBoxPlace places[] = {
        { "  Change Currency Symbol.", "Label2", Qt::AlignLeft | Qt::AlignVCenter,
            { 240, 2295, 2955, 285 }, "InCurrency", MaxCurrencySymbolLength,
            { 3195, 2295, 330, 285 } },
        { "Type in your name", "Label3", Qt::AlignHCenter | Qt::AlignTop, { 240, 2700, 3300, 645 },
            "InMyName", MaxUserNameLength, { 350, 3015, 3120, 285 } },
    };
    QLineEdit *boxes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const TextBoxPlace &place = places[i];
        // The label is made before its box, as later siblings are drawn on top; the other way
        // round the name's caption would cover its box.
        auto label = boxLabel(QString::fromLatin1(place.caption), colour::Cyan, this);
        label->setObjectName(QString::fromLatin1(place.labelName));
        label->setAlignment(place.captionAlignment);
        const int *l = place.labelRect;
        label->setGeometry(px(l[0]), px(l[1]), px(l[2]), px(l[3]));
        auto box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(place.boxName));
        box->setMaxLength(place.maxLength);
        makeYellow(box);
        const int *b = place.boxRect;
        box->setGeometry(px(b[0]), px(b[1]), px(b[2]), px(b[3]));
        nameByCaption(box, label);
        boxes[i] = box;
    }
    // By position in places: the currency symbol first, then the name.
    inCurrency_ = boxes[0];
    inCurrency_->setAlignment(Qt::AlignCenter);
    inMyName_ = boxes[1];
}

void ChangeFnt::addExitBar()
{
    // Made before the button, which lies on it: the bar runs from 4320 to 4740, the button from
    // 4365 to 4715.
    auto bar = boxLabel(QString(), colour::Grey, this);
    bar->setObjectName(QStringLiteral("Label1"));
    bar->setGeometry(0, px(4320), px(3750), px(420));
    exit_ = new QPushButton(QStringLiteral("E&xit to Menu"), this);
    exit_->setObjectName(QStringLiteral("ExitFonts"));
    exit_->setAutoDefault(true);
    exit_->setFont(scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, scale_));
    exit_->setGeometry(px(1035), px(4365), px(1725), px(350));
    connect(exit_, &QPushButton::clicked, this, &ChangeFnt::exitFonts);
    setEscapeButton(exit_);
}

void ChangeFnt::applyBoxRules(UserInteraction &user)
{
    auto currencyRules = new TextBoxRules(inCurrency_, user, noDoubleQuote);
    // A click empties the box at once and sets entryEdited, so that the first key typed after it
    // does not empty the box again.
    currencyRules->onClick([this] {
        state_.entryEdited = true;
        inCurrency_->clear();
    });
    currencyRules->beforeTyping([this] {
        // The first key of a new symbol empties the box.
        if (!state_.entryEdited) {
            // While entryEdited is down the box shows the symbol in use. The first key replaces it
            // and raises the flag, so further keys add to the new symbol.
            inCurrency_->clear();
            state_.entryEdited = true;
        }
    });
    // Enter leads from the symbol to the name and from there to the exit button. Moving the focus
    // also runs the lost-focus step of the box being left.
    currencyRules->onEnter([this] { inMyName_->setFocus(Qt::TabFocusReason); });
    currencyRules->onLostFocus([this] { currencyLostFocus(); });

    auto nameRules = new TextBoxRules(inMyName_, user, noDoubleQuote);
    nameRules->onEnter([this] { exit_->setFocus(Qt::TabFocusReason); });
    nameRules->onLostFocus([this] { nameLostFocus(); });
}

void ChangeFnt::showSettings()
{
    // The number comes from the settings and may be out of range. Then no button is checked, the
    // stored number stays until the user picks one, and the focus goes to the first button.
    const int choice = state_.settings.printerFontChoice;
    const bool known = choice >= 0 && choice < FontChoiceCount;
    if (known)
        options_[choice]->setChecked(true);
    inCurrency_->setText(QString::fromStdString(state_.currency()));
    inMyName_->setText(QString::fromStdString(state_.settings.userName));
    options_[known ? choice : 0]->setFocus();
}

void ChangeFnt::currencyLostFocus()
{
    // A symbol the user has not touched is left as it stands. Just the box changes here;
    // exitFonts() puts the symbol into the settings.
    if (!state_.entryEdited)
        return;
    // A one-character symbol stands after one blank.
    inCurrency_->setText(QString::fromStdString(rightAlign(inCurrency_->text().toStdString(), 2)));
    // Lowered so that the first key of the next visit replaces the symbol again.
    state_.entryEdited = false;
}

void ChangeFnt::nameLostFocus()
{
    // Stored as typed, with any blanks around it, unlike the currency symbol.
    state_.settings.userName = inMyName_->text().toStdString();
    state_.entryEdited = false;
}

void ChangeFnt::exitFonts()
{
    // A box still holding the focus (a shortcut key does not always move it)
    // is left first, so that nothing typed is lost; the name box always
    // agrees with UserName once it has been left.
    if (focusWidget() == inCurrency_)
        currencyLostFocus();
    // Run whether or not the name box has the focus; repeating it stores the same text again.
    nameLostFocus();
    // Takes off the blank that currencyLostFocus() put before a short symbol: " $" is stored as
    // "$".
    state_.settings.currencySymbol = trimmed(inCurrency_->text().toStdString());
    // The settings hold for this run even when the file cannot be written.
    writeSettings(settingsFile_, state_.settings);
    // Comes last, once the boxes have been read and the settings written.
    unload();
}

} // namespace tallimar::ui
