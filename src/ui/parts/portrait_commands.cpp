/*
 * Turns requests for a new portrait into work on m_loader and puts each result into the panel
 * document, from where show() brings it to the box. Loads go straight to load(), while reductions,
 * turns, framings and twice-size pictures are queued with follow() as functions that look at the
 * portrait when their turn comes and may decline with nullopt. Results reach replace() through
 * take() or takeView(), and m_replacing lets show() tell such a change from one set elsewhere.
 * When the loader settles, takeNext() opens a dialog that was waiting or emits settled().
 */
#include "ui/parts/portrait_commands.h"

#include "assets/builtin_pictures.h"
#include "assets/picture_manifest.h"
#include "base/error.h"
#include "base/error_box.h"
#include "base/prompts.h"
#include "files/exif_thumbnail.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/transfer/transfer_data.h"
#include "ui/widgets/image_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

namespace vantrel {

namespace {

// The size the framing dialog's copy of the picture is reduced to fit:
// enough for a large dialog, small enough to redraw at once.
constexpr QSize kFramingView(1024, 768);

// The box's pixels at twice its size, as it shows its picture at twice the
// size, in QImage::Format_ARGB32.
QImage atTwiceItsSize(ImageBox &box)
{
    // A box of 100 by 80 gives 200 by 160 pixels. With the ratio set to 2 the painter still works
    // in the box's own coordinates, at double density.
    QImage pixels(box.size() * 2, QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(2);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    // DrawChildren alone leaves out the window background, so the transparent fill stays wherever
    // the box paints nothing.
    box.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    // convertToFormat() carries the ratio over, so it goes back to 1 first and the result counts
    // as plain pixels.
    pixels.setDevicePixelRatio(1);
    return pixels.convertToFormat(QImage::Format_ARGB32);
}

Picture builtInTwiceSize()
{
    return builtInPicture(QLatin1String(kPortraitPicture), 2);
}

} // namespace

PortraitCommands::PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts,
                                   PanelDocument &document)
    : m_portrait(portrait), m_openDialog(openDialog), m_prompts(prompts), m_document(document)
{
    connect(&m_loader, &PictureLoader::settled, this, &PortraitCommands::takeNext);
    PanelContent start = m_document.content();
    start.portrait = PortraitContent{
        m_portrait.picture(), {}, {}, {}, {}, {}, m_portrait.pixelsShowing(m_portrait.picture())};
    m_document.reset(start);
    // Connected after reset(), so the starting content, which came from the box, is not sent back
    // to it through show().
    connect(&m_document, &PanelDocument::contentSet, this, &PortraitCommands::show);
}

PortraitCommands::~PortraitCommands() = default;

void PortraitCommands::openPortrait()
{
    // Clicks while busy collapse into one flag, so the dialog opens once however many there were.
    // The flag itself counts as busy, which is why takeNext() lowers it before calling back here.
    if (isBusy()) {
        m_dialogWanted = true;
        return;
    }
    // A cancel starts no work that would settle later, so takeNext() is called directly to let
    // settled() go out.
    if (m_openDialog.Execute(m_prompts))
        loadPortrait(m_openDialog.FileName);
    else
        takeNext();
}

void PortraitCommands::loadPortrait(const QString &fileName, PictureNames names, PanelChange change)
{
    m_loader.load(PictureLoader::readFile(fileName, names, m_portrait.visiblePart()),
                  [this, change](const PictureLoad &load) { take(load, change); });
}

void PortraitCommands::pastePortrait(const QMimeData *data)
{
    // Null data counts as holding nothing and ends in the Error below. The file is looked for
    // first, so data with both a file and image bytes loads the file.
    const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt;
    if (file) {
        loadPortrait(*file, PictureNames::DropOrPaste, PanelChange::PortraitPasted);
        return;
    }
    const std::optional<OfferedPicture> offered = data ? offeredPicture(*data) : std::nullopt;
    if (!offered)
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    // The bytes are read by the program's own readers on the worker thread,
    // as a file of that kind is: never decoded by the toolkit here.
    m_loader.load(
        PictureLoader::readBytes(offered->kind, data->data(offered->type), m_portrait.visiblePart()),
        [this](const PictureLoad &load) { take(load, PanelChange::PortraitPasted); });
}

void PortraitCommands::pastePortrait()
{
    pastePortrait(QGuiApplication::clipboard()->mimeData());
}

// The reduction applies to the picture that the work before it leaves.
void PortraitCommands::reducePortrait(Reduction how)
{
    // The portrait is read inside the function, not before it: with a turn queued ahead, source()
    // then gives the turned orientation.
    m_loader.follow([this, how]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
        if (!canReduce())
            return std::nullopt;
        const PanelChange change =
            how == Reduction::Fit ? PanelChange::PortraitFitted : PanelChange::PortraitFilled;
        const PortraitContent from = source();
        return std::pair{
            PictureLoader::reduce(from.loaded, from.stream, from.fileName, m_portrait.size(), how,
                                  from.orientation),
            [this, change, from, how](const PictureLoad &load) { takeView(load, change, from, how); }};
    });
}

void PortraitCommands::turnPortrait(int quarterTurns)
{
    m_loader.follow(
        [this, quarterTurns]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
            if (!canTurn())
                return std::nullopt;
            // Zero counts as a turn to the right here.
            const PanelChange change =
                quarterTurns < 0 ? PanelChange::PortraitTurnedLeft : PanelChange::PortraitTurnedRight;
            const PortraitContent from = source();
            const int orientation = turnedOrientation(from.orientation.value_or(1), quarterTurns);
            const std::optional<Reduction> reduction = from.reduction;
            // A fitted or filled portrait is made anew from the picture as loaded, with the same
            // reduction at the new orientation, so repeated turns never start from already reduced
            // pixels.
            PictureLoader::Work work = reduction
                                           ? PictureLoader::reduce(from.loaded, from.stream, from.fileName,
                                                                   m_portrait.size(), *reduction, orientation)
                                           : PictureLoader::turn(from.loaded, from.stream, from.fileName,
                                                                 orientation, m_portrait.visiblePart());
            return std::pair{std::move(work), [this, change, from, reduction](const PictureLoad &load) {
                                 takeView(load, change, from, reduction);
                             }};
        });
}

void PortraitCommands::framePortrait()
{
    m_loader.follow([this]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
        if (!canReduce())
            return std::nullopt;
        const PortraitContent from = source();
        std::optional<PortraitFrame> frame;
        // A failure is shown here and ends the step with nullopt, so the portrait stays and no
        // exception passes into the loader.
        try {
            // The copy is made while the dialog opens; its making stops once
            // the dialog has closed.
            const PictureView view =
                PictureLoader::view(from.loaded, from.stream, from.fileName, kFramingView, from.orientation);
            frame = m_prompts.askFraming(FramingRequest{view, PortraitFrame(view.size, m_portrait.width())});
        } catch (...) {
            showCurrentException(m_prompts);
            return std::nullopt;
        }
        if (!frame)
            return std::nullopt;
        const QSize box = m_portrait.size();
        // A turn after a framing fills the turned picture.
        const Reduction reduction = frame->isFitted() ? Reduction::Fit : Reduction::Fill;
        return std::pair{frame->isFitted() ? PictureLoader::reduce(from.loaded, from.stream, from.fileName,
                                                                   box, Reduction::Fit, from.orientation)
                                           : PictureLoader::reduce(from.loaded, from.stream, from.fileName,
                                                                   frame->frame(), box, from.orientation),
                         [this, from, reduction](const PictureLoad &load) {
                             takeView(load, PanelChange::PortraitFramed, from, reduction);
                         }};
    });
}

// A picture the box was given as it is (the built-in one, a panel file's)
// is its own picture as loaded.
PortraitContent PortraitCommands::source() const
{
    // This is a copy: filling in its loaded picture leaves the document's own null, which
    // isBuiltIn() relies on.
    PortraitContent from = portrait();
    if (from.loaded.isNull())
        from.loaded = from.picture;
    return from;
}

void PortraitCommands::show(const PanelContent &content)
{
    // A change from outside replace() makes the work under way stale: its result would overwrite
    // the portrait just set. During replace() the queue has to live on, since the steps waiting in
    // it apply to the new portrait.
    if (!m_replacing)
        m_loader.drop();
    m_portrait.setPicture(content.portrait.picture);
    if (!content.portrait.twiceSize.isNull())
        m_portrait.setTwiceSizePicture(content.portrait.twiceSize);
    else if (isBuiltIn(content.portrait))
        m_portrait.setDeferredTwiceSizePicture(builtInTwiceSize);
    makeTwiceSize();
}

void PortraitCommands::setTwiceSizeWanted(bool wanted)
{
    m_twiceSizeWanted = wanted;
    makeTwiceSize();
}

// The portrait the box was made with, which has a drawing at twice its size.
bool PortraitCommands::isBuiltIn(const PortraitContent &portrait) const
{
    // Equal cache keys mean the same shared image data, so this tests identity without comparing
    // pixels. It holds only while builtInPicture() hands out copies of one image.
    return portrait.loaded.isNull() && !portrait.reduction && !portrait.picture.isNull() &&
           portrait.picture.image().cacheKey() ==
               builtInPicture(QLatin1String(kPortraitPicture)).image().cacheKey();
}

bool PortraitCommands::lacksTwiceSize(const PortraitContent &portrait) const
{
    // The part is required along with the reduction because makeTwiceSize() dereferences it.
    return portrait.twiceSize.isNull() && ((portrait.reduction && portrait.part) || isBuiltIn(portrait));
}

void PortraitCommands::makeTwiceSize()
{
    if (!m_twiceSizeWanted || !lacksTwiceSize(portrait()))
        return;
    m_loader.follow([this]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
        // Asked again when the step's turn comes: the work before it may have put in another
        // portrait, or an earlier request may already have made this picture.
        if (!lacksTwiceSize(portrait()))
            return std::nullopt;
        if (isBuiltIn(portrait())) {
            takeTwiceSize(builtInTwiceSize());
            return std::nullopt;
        }
        const PortraitContent from = source();
        // The same part is brought to twice the reduced picture's size, so one of 200 by 150 is
        // made again at 400 by 300.
        return std::pair{PictureLoader::reduce(from.loaded, from.stream, from.fileName, *from.part,
                                               from.picture.size() * 2, from.orientation),
                         [this](const PictureLoad &load) {
                             // A picture that cannot be read again now was
                             // read for the portrait a moment ago, and told
                             // then; it is drawn enlarged meanwhile.
                             if (load.replaces && !load.fault)
                                 takeTwiceSize(load.picture);
                         }};
    });
}

void PortraitCommands::takeTwiceSize(const Picture &twiceSize)
{
    // The box takes the picture first because atTwiceItsSize() draws the box, and shownTwiceSize
    // has to hold the new picture's pixels.
    m_portrait.setTwiceSizePicture(twiceSize);
    PanelContent amended = m_document.content();
    amended.portrait.twiceSize = twiceSize;
    amended.portrait.shownTwiceSize = atTwiceItsSize(m_portrait);
    m_document.amend(amended);
}

bool PortraitCommands::canReduce() const
{
    // One longer side is enough: for a box of 200 by 150, a picture of 300 by 100 can be reduced
    // and one of 200 by 150 cannot. The picture as loaded is measured, so a fitted portrait can
    // still be filled.
    const QSize picture = source().loaded.size();
    return picture.width() > m_portrait.width() || picture.height() > m_portrait.height();
}

bool PortraitCommands::canTurn() const
{
    return !source().loaded.isNull();
}

bool PortraitCommands::isBusy() const
{
    return m_loader.isBusy() || m_dialogWanted;
}

void PortraitCommands::take(const PictureLoad &load, PanelChange change)
{
    // A load can both replace and carry a fault; the portrait then changes before the error box
    // opens.
    if (load.replaces)
        replace(change, PortraitContent{load.picture, load.picture, load.stream, load.fileName, {}, {}, {}});
    report(load);
}

void PortraitCommands::takeView(const PictureLoad &load, PanelChange change, const PortraitContent &source,
                                std::optional<Reduction> reduction)
{
    // The loaded picture, stream and file name carry over from the source, so the next view again
    // starts from the original. The twice-size fields start empty, which lets makeTwiceSize() see
    // that they are lacking.
    if (load.replaces)
        replace(change, PortraitContent{load.picture,
                                        source.loaded,
                                        source.stream,
                                        source.fileName,
                                        load.orientation,
                                        reduction,
                                        {},
                                        reduction ? load.part : std::nullopt,
                                        {},
                                        {}});
    report(load);
}

void PortraitCommands::replace(PanelChange change, PortraitContent portrait)
{
    // Emitted before the content is copied: whatever listeners put into the document now is then
    // part of the copy, and apply() does not set it back.
    Q_EMIT aboutToChange();
    portrait.shown = m_portrait.pixelsShowing(portrait.picture);
    PanelContent after = m_document.content();
    after.portrait = std::move(portrait);
    {
        // The flag falls again even if apply() throws, and before replaced() goes out, so content
        // set by a listener is not mistaken for this change.
        const QScopedValueRollback replacing(m_replacing, true);
        m_document.apply(change, {}, after);
    }
    Q_EMIT replaced(change);
}

void PortraitCommands::report(const PictureLoad &load)
{
    if (load.fault) {
        try {
            // showCurrentException() needs an exception being handled, so the stored fault is
            // thrown again to give it one.
            std::rethrow_exception(load.fault);
        } catch (...) {
            showCurrentException(m_prompts);
        }
    }
}

void PortraitCommands::takeNext()
{
    if (m_loader.isBusy())
        return;
    if (m_dialogWanted) {
        m_dialogWanted = false;
        // The zero timer opens the dialog from the event loop, after the loader's signal has
        // returned. With this object as context the call is dropped if the object is gone.
        QTimer::singleShot(0, this, [this] { runGuarded(m_prompts, [this] { openPortrait(); }); });
        return;
    }
    Q_EMIT settled();
}

} // namespace vantrel
