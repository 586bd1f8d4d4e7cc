#pragma once

#include "files/project_buffer.h"

#include <QWidget>

namespace vantrel {

// The hidden multi-line text element that holds the project buffer.
class MemoBox : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    ProjectBuffer Lines;
};

} // namespace vantrel
