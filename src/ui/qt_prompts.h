#pragma once

#include "base/prompts.h"

namespace vantrel {

// The real dialogs: Qt's own file dialog and a critical message box, both
// modal over the active window.
class QtPrompts : public Prompts
{
public:
    std::optional<QString> askFileName(const FileDialogRequest &request) override;
    void showError(const QString &text) override;
};

} // namespace vantrel
