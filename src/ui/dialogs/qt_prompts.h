#pragma once

#include "base/prompts.h"

namespace vantrel {

// The real dialogs: Qt's own file dialog, a critical message box and a
// question box, all modal over the active window.
class QtPrompts : public Prompts
{
public:
    std::optional<QString> askFileName(const FileDialogRequest &request) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &question) override;
    std::optional<PortraitFrame> askFraming(const FramingRequest &request) override;
};

} // namespace vantrel
