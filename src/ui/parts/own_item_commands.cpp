/*
 * Brings a picture from a dialog, a file name or clipboard data to one of the item slots. The
 * three routes meet in load(), which hands the reading work to the loader of that slot and turns
 * its answer into pictureTaken or an error box. Pasted data with no picture throws to the caller
 * before any loader is touched.
 */
#include "ui/parts/own_item_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "files/panel_file.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/transfer/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace vantrel {

namespace {

const QSize kKeptSize(PanelRecord::kOwnItemSize, PanelRecord::kOwnItemSize);

} // namespace

OwnItemCommands::OwnItemCommands(FileDialog &openDialog, Prompts &prompts)
    : m_openDialog(openDialog), m_prompts(prompts)
{
    // Each loader reports for itself, so the signal is passed on only when none is busy: if slot 2
    // still loads when slot 1 settles, nothing is emitted yet.
    for (PictureLoader &loader : m_loaders) {
        connect(&loader, &PictureLoader::settled, this, [this] {
            if (!isBusy())
                Q_EMIT settled();
        });
    }
}

void OwnItemCommands::openItemPicture(int slot)
{
    if (m_openDialog.Execute(m_prompts))
        loadItemPicture(slot, m_openDialog.FileName);
}

void OwnItemCommands::loadItemPicture(int slot, const QString &fileName)
{
    load(slot, PictureLoader::readWholeFile(fileName, PictureNames::DropOrPaste, kKeptSize));
}

void OwnItemCommands::pasteItemPicture(int slot, const QMimeData *data)
{
    // A file is preferred to picture bytes. Null data, which the clipboard may give, fails both
    // lookups and ends in the Error below.
    if (const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt) {
        loadItemPicture(slot, *file);
        return;
    }
    const std::optional<OfferedPicture> offered = data ? offeredPicture(*data) : std::nullopt;
    if (!offered)
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    load(slot, PictureLoader::readWholeBytes(offered->kind, data->data(offered->type), kKeptSize));
}

void OwnItemCommands::pasteItemPicture(int slot)
{
    pasteItemPicture(slot, QGuiApplication::clipboard()->mimeData());
}

bool OwnItemCommands::isBusy() const
{
    return std::any_of(m_loaders.begin(), m_loaders.end(),
                       [](const PictureLoader &loader) { return loader.isBusy(); });
}

void OwnItemCommands::load(int slot, PictureLoader::Work work)
{
    // Slots count from 1 and loaders from 0, so slot 6 uses index 5; at() throws for slot 0 or 7.
    m_loaders.at(slot - 1).load(std::move(work), [this, slot](const PictureLoad &load) {
        if (load.replaces)
            Q_EMIT pictureTaken(slot, load.picture.image().convertToFormat(QImage::Format_ARGB32));
        if (!load.fault)
            return;
        // The inner handler adds the slot number to an Error; an exception of another type passes
        // it by and is shown unchanged.
        try {
            try {
                std::rethrow_exception(load.fault);
            } catch (const Error &e) {
                throw Error(QStringLiteral("Cannot put the picture into item slot %1: %2")
                                .arg(slot)
                                .arg(e.message()));
            }
        } catch (...) {
            showCurrentException(m_prompts);
        }
    });
}

} // namespace vantrel
