/*
 * Loads pictures into item slots and ability cells, with one loader for each place. A dialog, a
 * file name and pasted data all lead to load(), which picks the loader through loaderOf() and
 * answers later with pictureTaken or an error box. The kind of place also decides whether a
 * second, larger picture is asked for along with the kept one.
 */
#include "ui/parts/own_picture_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "files/panel_file.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/picture_cells.h"
#include "ui/transfer/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace vantrel {

namespace {

const QSize kKeptSize(PanelRecord::kOwnItemSize, PanelRecord::kOwnItemSize);
const QSize kKeptTwiceSize(PanelRecord::kOwnItemTwiceSize, PanelRecord::kOwnItemTwiceSize);

// The room of the picture kept beside the one kept, for a box that at twice
// its size is larger than that (an ability cell); none for a slot, whose box
// at twice its size is the picture kept.
QSize largerRoom(CellPlace place)
{
    // The empty QSize means that no larger picture is wanted.
    return place.kind == CellKind::AbilityCell ? kKeptTwiceSize : QSize();
}

// The picture kept larger, where the picture as loaded was larger than the one kept.
QImage largerKept(const PictureLoad &load)
{
    const QImage larger = load.larger.image();
    // Equal sizes mean the larger room gained nothing, as with a picture small enough to fit the
    // kept size unscaled. A null larger image beside a real picture passes this test, but
    // converting it gives a null image again.
    if (larger.size() == load.picture.image().size())
        return QImage();
    return larger.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

OwnPictureCommands::OwnPictureCommands(FileDialog &openDialog, Prompts &prompts)
    : m_openDialog(openDialog), m_prompts(prompts)
{
    for (PictureLoader &loader : m_loaders) {
        connect(&loader, &PictureLoader::settled, this, [this] {
            // With several loads under way, only a loader that settles while no other is busy
            // passes the signal on.
            if (!isBusy())
                Q_EMIT settled();
        });
    }
}

void OwnPictureCommands::openPicture(CellPlace place)
{
    if (m_openDialog.Execute(m_prompts))
        loadPicture(place, m_openDialog.FileName);
}

void OwnPictureCommands::loadPicture(CellPlace place, const QString &fileName)
{
    load(place,
         PictureLoader::readWholeFile(fileName, PictureNames::DropOrPaste, kKeptSize, largerRoom(place)));
}

void OwnPictureCommands::pastePicture(CellPlace place, const QMimeData *data)
{
    // The file is tried first, so data holding both a file and picture bytes loads the file. Null
    // data skips both lookups and reaches the throw.
    if (const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt) {
        loadPicture(place, *file);
        return;
    }
    const std::optional<OfferedPicture> offered = data ? offeredPicture(*data) : std::nullopt;
    if (!offered)
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    load(place, PictureLoader::readWholeBytes(offered->kind, data->data(offered->type), kKeptSize,
                                              largerRoom(place)));
}

void OwnPictureCommands::pastePicture(CellPlace place)
{
    pastePicture(place, QGuiApplication::clipboard()->mimeData());
}

bool OwnPictureCommands::isBusy() const
{
    return std::any_of(m_loaders.begin(), m_loaders.end(),
                       [](const PictureLoader &loader) { return loader.isBusy(); });
}

// The slots' loaders first, then the cells'.
PictureLoader &OwnPictureCommands::loaderOf(CellPlace place)
{
    // Slot 6 gives 0 + 6 - 1 = 5, cell 1 gives 6 + 1 - 1 = 6 and cell 12 gives 17, the last
    // loader. The number must fit its kind, because at() checks only the whole array: a slot
    // number of 7 would reach the loader of cell 1.
    const int first = place.kind == CellKind::ItemSlot ? 0 : kItemSlotCount;
    return m_loaders.at(std::size_t(first + place.number - 1));
}

void OwnPictureCommands::load(CellPlace place, PictureLoader::Work work)
{
    loaderOf(place).load(std::move(work), [this, place](const PictureLoad &load) {
        // The picture and the fault are tested separately, so a load that carries both first
        // delivers its picture and then reports the fault.
        if (load.replaces)
            Q_EMIT pictureTaken(place, load.picture.image().convertToFormat(QImage::Format_ARGB32),
                                largerKept(load));
        if (!load.fault)
            return;
        try {
            // Rethrowing inside a nested try lets an Error gain the name of its slot or cell,
            // while other exceptions go straight to the outer handler.
            try {
                std::rethrow_exception(load.fault);
            } catch (const Error &e) {
                throw Error(QStringLiteral("Cannot put the picture into %1: %2")
                                .arg(cellMessageName(place.kind, place.number), e.message()));
            }
        } catch (...) {
            showCurrentException(m_prompts);
        }
    });
}

} // namespace vantrel
