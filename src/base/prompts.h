#pragma once

#include "base/portrait_frame.h"

#include <QString>

#include <optional>

namespace vantrel {

struct PictureView;

// What a file dialog is asked to show.
struct FileDialogRequest
{
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    QString filter;   // "description|pattern"
    QString fileName; // offered in the name box; may be a pattern or a full path
    bool preview = false;
};

// What the portrait's framing dialog is asked to show: the whole picture
// as a smaller copy, made meanwhile away from the window's thread (or the
// error that stopped it), and the frame it opens with, of the whole picture.
struct FramingRequest
{
    const PictureView &view;
    PortraitFrame frame;
};

// Every modal question and message of the program goes through this seam, so
// tests can script the answers without opening real dialogs.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // The chosen full path, or nothing when the user cancels.
    virtual std::optional<QString> askFileName(const FileDialogRequest &request) = 0;
    // Shows the error box with exactly this text.
    virtual void showError(const QString &text) = 0;
    // Asks a question with exactly this text, answered yes or no; true for yes.
    virtual bool askYesNo(const QString &question) = 0;
    // The frame the user chose for the portrait, or nothing when cancelled.
    virtual std::optional<PortraitFrame> askFraming(const FramingRequest &request) = 0;
};

} // namespace vantrel
