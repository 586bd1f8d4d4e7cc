#pragma once

#include "support/scripted_prompts.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/own_picture_commands.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/widgets/image_box.h"
#include "ui/window/form1.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// A window built from its description, with scripted prompts.
struct FormFixture
{
    ScriptedPrompts prompts;
    vantrel::TForm1 form{prompts};

    // Shows the window as the program does and waits until it is on screen.
    bool show()
    {
        form.showCentred();
        return QTest::qWaitForWindowExposed(&form);
    }

    // Waits until every change of the portrait asked for (a load, a drop, a
    // paste, a fit) has been made and reported.
    bool settlePortrait()
    {
        vantrel::PortraitCommands &portrait = form.portraitCommands();
        if (!portrait.isBusy())
            return true;
        QSignalSpy settled(&portrait, &vantrel::PortraitCommands::settled);
        return settled.wait(60000);
    }

    // Waits until every picture of the player's own asked for has gone into
    // its slot or cell, or been refused.
    bool settleOwnPictures()
    {
        vantrel::OwnPictureCommands &pictures = form.ownPictureCommands();
        if (!pictures.isBusy())
            return true;
        QSignalSpy settled(&pictures, &vantrel::OwnPictureCommands::settled);
        return settled.wait(60000);
    }

    // Drags one file onto the element as a file manager does (enter, move,
    // drop) and waits for a picture of the player's own to settle; whether
    // the drop was taken.
    bool dropFileOn(QWidget *element, const QString &file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint point = element->mapTo(&form, element->rect().center());
        QWindow *window = form.windowHandle();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent drop(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted() && settleOwnPictures();
    }

    template <typename T = QWidget> T *el(const char *name) const
    {
        return form.element<T>(QLatin1String(name));
    }
    vantrel::ImageBox *image(const char *name) const { return el<vantrel::ImageBox>(name); }
    QLineEdit *edit(int n) const { return form.element<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    int activeSlot() const { return form.itemSlots().activeSlot(); }
    const QImage &captureBitmap() const { return form.pictureCommands().captureBitmap(); }
    const vantrel::JpegImage &exportJpeg() const { return form.pictureCommands().exportJpeg(); }
};
