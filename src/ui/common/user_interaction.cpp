// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/user_interaction.h"

#include "core/common/dates.h"

#include <iostream>

namespace tallimar::ui {

// The message and question calls show their dialogs through the virtual present hooks and record
// the outcome in AppState, so the implementations need not. The message code is stored before its
// box opens, the answers after their dialogs close. Recent files are not kept at this level.
void UserInteraction::showMessage(AppState &state, Message message, QWidget *parent)
{
    showMessage(state, message, parent, shortDate(today()));
}

void UserInteraction::showMessage(
    AppState &state, Message message, QWidget *parent, const std::string &dateText)
{
    state.messageCode = message;
    presentMessage(message, messageText(message, dateText), parent);
}

bool UserInteraction::askYesNo(AppState &state, Question question, QWidget *parent)
{
    // An earlier answer must not stand while this question is open.
    state.dialogAnswer = DialogAnswer::None;
    const bool yes = presentYesNo(question, questionText(question, state.loadedFileName), parent);
    state.dialogAnswer = yes ? DialogAnswer::Yes : DialogAnswer::No;
    return yes;
}

std::optional<std::string> UserInteraction::askHeaderLine(
    AppState &state, QWidget *parent, const LinePrompt &prompt)
{
    // "1" is what a cancelled form leaves, so a typed "1" reads as a cancel.
    std::optional<std::string> line = presentHeaderLine(prompt, parent);
    if (line && *line == "1")
        line.reset();
    // An empty line is an answer, not a cancel: it is stored and returned as "".
    state.printHeaderLine = line ? *line : std::string("1");
    return line;
}

std::optional<std::string> UserInteraction::askValue(
    AppState &state, const ValuePrompt &prompt, QWidget *parent)
{
    state.insertRowNumber = 0;
    std::optional<std::string> text = presentValue(prompt, parent);
    // Unlike the header line, an empty text counts as cancelled here.
    if (text && text->empty())
        text.reset();
    state.valueInputText = text ? *text : std::string();
    return text;
}

std::optional<ChosenFile> UserInteraction::chooseFile(AppState &state, FileKind kind, FileMode mode,
    const std::string &proposedName, const std::string &lastFolder, QWidget *parent)
{
    std::optional<ChosenFile> chosen
        = presentFileChooser(kind, mode, proposedName, lastFolder, parent);
    // Returns before the shared values are touched, so a cancelled choice leaves the previous
    // folder and name in place.
    if (!chosen || chosen->name.empty())
        return std::nullopt;
    // Folder and name can then be joined directly: "/data" becomes "/data/". An empty folder stays
    // empty, since a lone "/" would mean the root.
    if (!chosen->folder.empty() && chosen->folder.back() != '/')
        chosen->folder += '/';
    state.chosenFolder = chosen->folder;
    state.chosenFileName = chosen->name;
    return chosen;
}

std::vector<std::string> UserInteraction::recentFiles(FileKind)
{
    return {};
}

void UserInteraction::noteFileUsed(FileKind, const std::string &) { }

void UserInteraction::reportInternalError(const std::string &what)
{
    // endl flushes, so the line is out even if the program ends right after.
    std::cerr << "tallimar: internal error: " << what << std::endl;
}

} // namespace tallimar::ui
