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

// Pictures of the player's own for the item slots: a picture file chosen in
// its dialog, named by a drop, or pasted. Each is read whole on a worker
// thread by the slot's own picture loader, bounded as every picture is, and
// reduced to what the panel file keeps (at most PanelRecord::kOwnItemSize
// square); a damaged picture is refused with the error box, and the slot
// stays as it was. A load into a slot stops the one under way there.
class OwnItemCommands : public QObject
{
    Q_OBJECT

public:
    OwnItemCommands(FileDialog &openDialog, Prompts &prompts);

    // Asks for a picture file for the slot and loads it; a cancelled dialog
    // changes nothing.
    void openItemPicture(int slot);
    // Starts loading a picture file (JPEG, BMP, ICO or PNG) into the slot.
    void loadItemPicture(int slot, const QString &fileName);
    // The data's picture file, or else the picture it offers as bytes, goes
    // into the slot; throws Error at once when it holds neither.
    void pasteItemPicture(int slot, const QMimeData *data);
    // The same from the clipboard.
    void pasteItemPicture(int slot);

    bool isBusy() const;

Q_SIGNALS:
    // The slot (1 to kItemSlotCount) takes the picture.
    void pictureTaken(int slot, const QImage &picture);
    // Every load asked for has been made (or refused) and reported.
    void settled();

private:
    void load(int slot, PictureLoader::Work work);

    FileDialog &m_openDialog;
    Prompts &m_prompts;
    std::array<PictureLoader, kItemSlotCount> m_loaders;
};

} // namespace vantrel
