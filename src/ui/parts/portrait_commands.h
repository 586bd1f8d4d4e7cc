#pragma once

#include "document/panel_document.h"
#include "files/picture.h"
#include "files/picture_file.h"
#include "files/picture_loader.h"
#include "files/picture_reduction.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QMimeData;

namespace vantrel {

class FileDialog;
class ImageBox;
class Prompts;

// The hero portrait: a picture file chosen in its dialog, named by a drop,
// or pasted, and fitted into or filling the box. Only the part that the box
// shows is decoded; pictures are read and reduced on a worker thread, so the
// window keeps working meanwhile, and the portrait and the error box change
// only once that work ends (the box's picture loader does it).
//
// Changes are taken in order: a load (a file or a pasted image) stops the
// work under way and drops its result and any fit or fill still waiting; a
// fit or fill waits for the work under way and applies to what it leaves; a
// click that opens the dialog while work is under way opens it once the
// portrait is settled. The program's end stops the work at once.
class PortraitCommands : public QObject
{
    Q_OBJECT

public:
    PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts);
    ~PortraitCommands() override;

    // Asks for a picture file and loads it; a cancelled dialog changes nothing.
    void openPortrait();
    // Starts loading a picture file into the portrait. When it cannot be
    // read, the error box says why and the portrait stays; a fault in the
    // image data still shows what was decoded before it, then the error box.
    // The names rule is the dialog's unless the file was dropped or pasted;
    // the change says which.
    void loadPortrait(const QString &fileName, PictureNames names = PictureNames::Dialog,
                      PanelChange change = PanelChange::PortraitLoaded);
    // The data's picture file, or else the picture it offers as bytes
    // (read as a file of that kind), becomes the portrait;
    // throws Error at once when it holds neither.
    void pastePortrait(const QMimeData *data);
    // The same from the clipboard.
    void pastePortrait();
    // Brings the whole picture as loaded to the box as the reduction says,
    // turned as the portrait was (a photo first turned upright); a picture
    // that fits the box already stays as it is.
    void reducePortrait(Reduction how);
    // Turns the portrait's picture a quarter turn clockwise, or anticlockwise
    // when negative; a fit or fill after it works on the turned picture.
    void turnPortrait(int quarterTurns);
    // Asks for a frame on the whole current picture, opened as the fill
    // frames it, and brings what it frames to the box as the fill does (or
    // the whole picture as the fit does); a cancelled dialog changes
    // nothing. Waits, as a fit does, for the work before it.
    void framePortrait();

    // The current picture and what it was read from; no shown pixels.
    PortraitContent current() const;
    // The portrait becomes that picture at once; the work under way and
    // waiting is dropped.
    void showPortrait(const PortraitContent &portrait);

    // Whether the picture as loaded is larger than the box.
    bool canReduce() const;
    // Whether there is a picture to turn.
    bool canTurn() const;
    // Whether a change of the portrait is under way or waiting.
    bool isBusy() const;

Q_SIGNALS:
    // The portrait took a new picture, the change says how.
    void replaced(PanelChange change);
    // Every change asked for has been made (or refused) and reported.
    void settled();

private:
    // The work's result becomes the portrait as the change says: a load's
    // as the picture as loaded, a fit's, fill's or turn's as a view of it.
    void take(const PictureLoad &load, PanelChange change);
    void takeView(const PictureLoad &load, PanelChange change, const PortraitContent &source,
                  std::optional<Reduction> reduction);
    void report(const PictureLoad &load);
    void takeNext();
    // The picture as loaded and what it was read from.
    PortraitContent source() const;

    ImageBox &m_portrait;
    FileDialog &m_openDialog;
    Prompts &m_prompts;

    // What the portrait holds besides the box's picture (see PortraitContent).
    Picture m_loaded;
    QByteArray m_stream;
    QString m_fileName;
    std::optional<int> m_orientation;
    std::optional<Reduction> m_reduction;

    PictureLoader m_loader;
    bool m_dialogWanted = false;
};

} // namespace vantrel
