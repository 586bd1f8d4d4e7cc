#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>

#include <memory>

namespace vantrel {

// A copy of a whole picture for drawing it smaller, made on the thread pool,
// and the picture's size, known at once. The copy's making stops once the
// last copy of this is dropped; the future then holds what it had made, or
// the error that stopped it.
struct PictureView
{
    QFuture<QImage> image;
    QSize size;
    std::shared_ptr<void> stopWhenDropped;
};

} // namespace vantrel
