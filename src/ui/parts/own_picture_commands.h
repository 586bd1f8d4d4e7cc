#pragma once

#include "files/picture_loader.h"
#include "ui/parts/panel_elements.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>

class QMimeData;

namespace vantrel {

class FileDialog;
class Prompts;

// Pictures of the player's own for the item slots and the ability cells: a
// picture file chosen in its dialog, named by a drop, or pasted. Each is
// read whole on a worker thread by the slot's or cell's own picture loader,
// bounded as every picture is, and reduced to what the panel file keeps (at
// most PanelRecord::kOwnItemSize square, and at most kOwnItemTwiceSize for
// the twice-size drawing where the picture is larger); a damaged picture is refused with
// the error box, and the slot or cell stays as it was. A load into a slot or
// cell stops the one under way there.
class OwnPictureCommands : public QObject
{
    Q_OBJECT

public:
    OwnPictureCommands(FileDialog &openDialog, Prompts &prompts);

    // Asks for a picture file for the place and loads it; a cancelled
    // dialog changes nothing.
    void openPicture(CellPlace place);
    // Starts loading a picture file (JPEG, BMP, ICO or PNG) into the place.
    void loadPicture(CellPlace place, const QString &fileName);
    // The data's picture file, or else the picture it offers as bytes, goes
    // into the place; throws Error at once when it holds neither.
    void pastePicture(CellPlace place, const QMimeData *data);
    // The same from the clipboard.
    void pastePicture(CellPlace place);

    bool isBusy() const;

Q_SIGNALS:
    // The slot or cell takes the picture, and the larger one kept for its
    // twice-size drawing (a null image when the picture as loaded was no
    // larger than the one kept).
    void pictureTaken(CellPlace place, const QImage &picture, const QImage &twiceSize);
    // Every load asked for has been made (or refused) and reported.
    void settled();

private:
    void load(CellPlace place, PictureLoader::Work work);
    PictureLoader &loaderOf(CellPlace place);

    FileDialog &m_openDialog;
    Prompts &m_prompts;
    std::array<PictureLoader, kItemSlotCount + kAbilityCells> m_loaders;
};

} // namespace vantrel
