#pragma once

#include <QString>

class QMimeData;

namespace vantrel {

class FileDialog;
class ImageBox;
class Prompts;

// The hero portrait: a picture file chosen in its dialog, named by a drop,
// or pasted. Only the part that the box shows is decoded.
class PortraitCommands
{
public:
    PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts);

    // Asks for a picture file and loads it; a cancelled dialog changes nothing.
    void openPortrait();
    // Loads a picture file into the portrait; throws Error when it cannot.
    // A fault in the image data still shows what was decoded before it,
    // then is thrown.
    void loadPortrait(const QString &fileName);
    // The data's picture file, or else its image, becomes the portrait;
    // throws Error when it holds neither.
    void pastePortrait(const QMimeData *data);
    // The same from the clipboard.
    void pastePortrait();

private:
    ImageBox &m_portrait;
    FileDialog &m_openDialog;
    Prompts &m_prompts;
};

} // namespace vantrel
