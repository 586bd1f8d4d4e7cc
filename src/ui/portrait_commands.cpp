/*
 * Loads, pastes and reduces the portrait picture. Each of these hands work to m_loader, whose
 * outcome comes back through take(), which puts the picture in the box, keeps its stream and file
 * name here and reports the change. Those three describe one picture, so they are replaced
 * together. When the loader settles, takeNext() either opens a dialog requested during the work or
 * signals that nothing is left to do.
 */
#include "ui/portrait_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "ui/file_dialog.h"
#include "ui/image_box.h"
#include "ui/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace vantrel {

PortraitCommands::PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts)
    : m_portrait(portrait), m_openDialog(openDialog), m_prompts(prompts)
{
    connect(&m_loader, &PictureLoader::settled, this, &PortraitCommands::takeNext);
}

PortraitCommands::~PortraitCommands() = default;

void PortraitCommands::openPortrait()
{
    // A request made during other work is kept as one flag, so asking three times while a load
    // runs opens one dialog afterwards.
    if (isBusy()) {
        m_dialogWanted = true;
        return;
    }
    // A cancelled dialog starts no load that could settle later, so takeNext() is called directly
    // to report the end.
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
    // A picture file named by the data wins over image bytes offered beside it.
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
    m_loader.follow([this, how]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
        // Tested inside the callback, not when the command is given, because an earlier load can
        // change the picture's size.
        if (!canReduce())
            return std::nullopt;
        const PanelChange change =
            how == Reduction::Fit ? PanelChange::PortraitFitted : PanelChange::PortraitFilled;
        return std::pair{
            PictureLoader::reduce(m_portrait.picture(), m_stream, m_fileName, m_portrait.size(), how),
            [this, change](const PictureLoad &load) { take(load, change); }};
    });
}

PortraitContent PortraitCommands::current() const
{
    return PortraitContent{m_portrait.picture(), m_stream, m_fileName, {}};
}

void PortraitCommands::showPortrait(const PortraitContent &portrait)
{
    // Pending work is dropped before the given portrait goes in, so that its result does not
    // replace what is shown here.
    m_loader.drop();
    m_portrait.setPicture(portrait.picture);
    m_stream = portrait.stream;
    m_fileName = portrait.fileName;
}

bool PortraitCommands::canReduce() const
{
    // One side too large is enough: in a 100 by 100 box, a 120 by 80 picture can be reduced.
    const QSize picture = m_portrait.picture().size();
    return picture.width() > m_portrait.width() || picture.height() > m_portrait.height();
}

bool PortraitCommands::isBusy() const
{
    return m_loader.isBusy() || m_dialogWanted;
}

void PortraitCommands::take(const PictureLoad &load, PanelChange change)
{
    if (load.replaces) {
        m_portrait.setPicture(load.picture);
        m_stream = load.stream;
        m_fileName = load.fileName;
        Q_EMIT replaced(change);
    }
    // Separate from the test above, since one load can bring both a picture and a fault; the
    // picture is then in place before the error box opens.
    if (load.fault) {
        try {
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
        // Cleared before openPortrait() runs: isBusy() counts this flag, so the call would
        // otherwise only postpone itself again.
        m_dialogWanted = false;
        QTimer::singleShot(0, this, [this] { runGuarded(m_prompts, [this] { openPortrait(); }); });
        return;
    }
    Q_EMIT settled();
}

} // namespace vantrel
