#pragma once

#include "base/prompts.h"
#include "files/picture_view.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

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
    // Steps taken on the frame of each framing dialog in turn, the frame then
    // chosen; none cancels it, as an unscripted dialog is.
    QList<std::optional<std::function<void(vantrel::PortraitFrame &)>>> framings;
    // Every framing dialog shown: the frame it opened with and the size of
    // its picture, once made (its error is thrown, as the real dialog's is).
    QList<std::pair<vantrel::PortraitFrame, QSize>> framingsShown;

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

    std::optional<vantrel::PortraitFrame> askFraming(const vantrel::FramingRequest &request) override
    {
        const vantrel::PictureCopy copy = request.view.copy.result();
        if (copy.fault)
            std::rethrow_exception(copy.fault);
        framingsShown.append({request.frame, copy.image.size()});
        const auto steps = framings.isEmpty() ? std::nullopt : framings.takeFirst();
        if (!steps)
            return std::nullopt;
        vantrel::PortraitFrame frame = request.frame;
        (*steps)(frame);
        return frame;
    }
};
