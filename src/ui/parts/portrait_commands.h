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
// or pasted, and fitted into or filling the box. The commands work out each
// new portrait, the panel's document takes it as one change, and the box
// shows what the document holds (after an undo or a redo too). Only the part that the box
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
    // The document's portrait starts as the box shows it; from then on the
    // document holds the portrait and the box shows what it holds.
    PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts, PanelDocument &document);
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

    // While wanted ("Крупнее вдвое" on), the portrait has its picture at
    // twice its size: a fit's, fill's or framing's is made on the worker
    // thread after the portrait shows, one more step of the work, from the
    // picture as loaded (the same part brought to twice the size); the
    // built-in portrait's is its drawing at twice the size. The document's
    // portrait takes it as no change of its own. A picture shown as loaded
    // has none: it is drawn enlarged without smoothing. Once made it stays
    // with the portrait, wanted or not.
    void setTwiceSizeWanted(bool wanted);

    // Whether the picture as loaded is larger than the box.
    bool canReduce() const;
    // Whether there is a picture to turn.
    bool canTurn() const;
    // Whether a change of the portrait is under way or waiting.
    bool isBusy() const;

Q_SIGNALS:
    // A new portrait is about to go into the document: what else waits to
    // go in (text typed since the last change) goes in first.
    void aboutToChange();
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
    // The document takes the new portrait as the change says, with the
    // pixels the box shows of it.
    void replace(PanelChange change, PortraitContent portrait);
    void report(const PictureLoad &load);
    void takeNext();
    const PortraitContent &portrait() const { return m_document.content().portrait; }
    // The picture as loaded and what it was read from.
    PortraitContent source() const;
    // The box shows the document's portrait; one that an undo, a redo or an
    // opened panel file set drops the work under way and waiting.
    void show(const PanelContent &content);
    bool isBuiltIn(const PortraitContent &portrait) const;
    bool lacksTwiceSize(const PortraitContent &portrait) const;
    void makeTwiceSize();
    // The document's portrait takes its picture at twice its size.
    void takeTwiceSize(const Picture &twiceSize);

    ImageBox &m_portrait;
    FileDialog &m_openDialog;
    Prompts &m_prompts;
    PanelDocument &m_document;

    PictureLoader m_loader;
    bool m_dialogWanted = false;
    bool m_twiceSizeWanted = false;
    // While the document takes a portrait these commands made.
    bool m_replacing = false;
};

} // namespace vantrel
