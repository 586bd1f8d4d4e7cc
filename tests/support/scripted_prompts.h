#pragma once

#include "base/prompts.h"

#include <QList>
#include <QStringList>

// Answers file dialogs and questions from a script and records every error box.
class ScriptedPrompts : public vantrel::Prompts
{
public:
    // Answers for the next file dialogs, in order; nothing means "cancel".
    // A dialog with no scripted answer is cancelled.
    QList<std::optional<QString>> answers;
    // Every file dialog shown, as it was asked.
    QList<vantrel::FileDialogRequest> dialogs;
    // The text of every error box shown.
    QStringList errors;
    // Answers for the next questions, in order; an unscripted one is answered no.
    QList<bool> yesNoAnswers;
    // Every question asked.
    QStringList questions;

    std::optional<QString> askFileName(const vantrel::FileDialogRequest &request) override
    {
        dialogs.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    void showError(const QString &text) override { errors.append(text); }

    bool askYesNo(const QString &question) override
    {
        questions.append(question);
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }
};
