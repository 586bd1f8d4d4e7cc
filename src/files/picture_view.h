#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>

#include <exception>
#include <memory>

namespace vantrel {

// A copy of a whole picture for drawing it smaller, or the error that
// stopped its making. (The error travels in the result, not as the
// future's exception, so that its hand-over is the result's own.)
struct PictureCopy
{
    QImage image;
    std::exception_ptr fault;
};

// The copy made on the thread pool, and the picture's size, known at once.
// The copy's making stops once the last copy of this is dropped.
struct PictureView
{
    QFuture<PictureCopy> copy;
    QSize size;
    std::shared_ptr<void> stopWhenDropped;
};

} // namespace vantrel
