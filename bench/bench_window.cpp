// Times the program's own work, in process:
//   vantrel_bench startup        build, show and paint the window once
//   vantrel_bench document       the start-up, then the panel's document
//                                made once more from the window's widgets
//                                as the window makes it as it is built;
//                                the window's own polish and portrait
//                                decode, which its first paint needs
//                                anyway, are then done
//   vantrel_bench export N       N exports of the whole panel (no file written)
//   vantrel_bench twice N        N exports of the whole panel at its own size
//                                and N at twice its size ("Крупнее вдвое"),
//                                in turn; each kind's time
//   vantrel_bench portrait FILE  the window, then FILE loaded as the portrait
//                                as a dropped file is (a PNG file too)
//   vantrel_bench preview FILE   the window, then the picture dialog's
//                                preview of FILE: from the file's choice to
//                                the preview shown, the pane made a moment
//                                before, as a dialog opens before a choice
//   vantrel_bench fit FILE       FILE loaded as the portrait, then fitted
//   vantrel_bench fill FILE      into its box, or filling it; the time of
//                                the fit or fill
//   vantrel_bench fit2x FILE     the same with "Крупнее вдвое" on: the fit
//   vantrel_bench fill2x FILE    or fill and its picture at twice the size
//   vantrel_bench framing FILE   FILE loaded as the portrait, then its
//                                framing: the dialog's opening (shown and
//                                painted), its copy of the picture shown,
//                                each redraw of the dialog as the wheel
//                                zooms its frame and a drag moves it (the
//                                longest last), and the portrait made of
//                                the frame
// Each prints the measured span's wall time ("N ms wall") and the CPU time
// of the whole process over that span, every thread's user and system time
// as getrusage gives it ("N ms CPU"). Run with QT_QPA_PLATFORM=offscreen;
// whole-process figures (wall and CPU time, peak memory) come from an
// outside timer: bench/figures.sh.
#include "assets/picture_manifest.h"
#include "base/prompts.h"
#include "files/picture_view.h"
#include "ui/dialogs/framing_dialog.h"
#include "ui/dialogs/preview_pane.h"
#include "ui/parts/panel_elements.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/look.h"
#include "ui/window/form1.h"
#include "ui/window/window_description.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>

namespace {

// Wall and CPU time since the span started.
class Span
{
public:
    Span() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpuAtStart = processCpuMs();
    }
    // "N ms wall, N ms CPU", the span's times divided by count.
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return processCpuMs() - m_cpuAtStart; }
    QByteArray figures(int count = 1) const
    {
        return QByteArray::number(m_wall.nsecsElapsed() / 1e6 / count, 'f', 3) + " ms wall, " +
               QByteArray::number((processCpuMs() - m_cpuAtStart) / count, 'f', 3) + " ms CPU";
    }

private:
    static double processCpuMs()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }

    QElapsedTimer m_wall;
    double m_cpuAtStart = 0;
};

// Cancels every dialog, answers no to every question; reports any error on
// standard error. A framing is given to the function set for it.
class CancelAll : public vantrel::Prompts
{
public:
    std::function<std::optional<vantrel::PortraitFrame>(const vantrel::FramingRequest &)> framing;

    std::optional<QString> askFileName(const vantrel::FileDialogRequest &) override { return std::nullopt; }
    void showError(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return false; }
    std::optional<vantrel::PortraitFrame> askFraming(const vantrel::FramingRequest &request) override
    {
        return framing ? framing(request) : std::nullopt;
    }
};

int usage()
{
    std::fprintf(stderr, "usage: vantrel_bench startup | document | export N | twice N | portrait FILE | "
                         "preview FILE | fit FILE | fill FILE | fit2x FILE | fill2x FILE | "
                         "framing FILE\n");
    return 2;
}

// Runs the event loop until the portrait has settled.
void settle(vantrel::PortraitCommands &portrait)
{
    if (!portrait.isBusy())
        return;
    QEventLoop loop;
    QObject::connect(&portrait, &vantrel::PortraitCommands::settled, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for a while, as a user does nothing.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real framing dialog, shown and painted (the span's opening), its copy
// of the picture waited for and drawn (the copy's span); then its frame
// zoomed by wheel notches about points across the picture and moved by
// drags; each redraw (the event handled, the dialog painted at once) is
// timed, the longest kept. The frame then chosen.
std::optional<vantrel::PortraitFrame> timeFramingRedraws(const vantrel::FramingRequest &request,
                                                         const Span &span, QByteArray &opening,
                                                         QByteArray &copied, QByteArray &longest)
{
    vantrel::FramingDialog dialog(request.view.copy, request.frame, nullptr);
    dialog.resize(1100, 800);
    dialog.show();
    dialog.repaint();
    opening = span.figures();
    if (!dialog.showsPicture()) {
        QEventLoop loop;
        QObject::connect(&dialog, &vantrel::FramingDialog::pictureShown, &loop, &QEventLoop::quit);
        loop.exec();
    }
    dialog.repaint();
    copied = span.figures();
    idle(100);
    auto *view = dialog.findChild<vantrel::FrameView *>();
    const QPointF centre = QRectF(view->rect()).center();
    int redraws = 0;
    double longestWall = 0, longestCpu = 0;
    Span all;
    const auto timed = [&](QEvent &event) {
        const Span one;
        QCoreApplication::sendEvent(view, &event);
        dialog.repaint();
        longestWall = std::max(longestWall, one.wallMs());
        longestCpu = std::max(longestCpu, one.cpuMs());
        ++redraws;
    };
    // In to the least frame and out again, about points off the centre.
    for (int round = 0; round < 2; ++round) {
        for (int notch = 0; notch < 40; ++notch) {
            const QPointF at = centre + QPointF((notch % 7 - 3) * 40, (notch % 5 - 2) * 30);
            const int angle = (notch < 20 ? 1 : -1) * 120;
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            timed(wheel);
        }
    }
    // Zoomed in halfway, a drag across the picture and back.
    for (int notch = 0; notch < 8; ++notch) {
        QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        timed(wheel);
    }
    QMouseEvent press(QEvent::MouseButtonPress, centre, view->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    timed(press);
    for (int step = 0; step < 120; ++step) {
        const QPointF at = centre + QPointF(std::sin(step / 12.0) * 300, std::cos(step / 19.0) * 200);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        timed(move);
    }
    const QByteArray each = all.figures(redraws);
    std::printf("dialog's picture %dx%d, of %dx%d\n", view->view().width(), view->view().height(),
                request.frame.picture().width(), request.frame.picture().height());
    std::printf("%d redraws, each %s\n", redraws, each.constData());
    longest = QByteArray::number(longestWall, 'f', 3) + " ms wall, " +
              QByteArray::number(longestCpu, 'f', 3) + " ms CPU";
    return dialog.frame();
}

// The panel's document made from the window's widgets and parts, as the
// window makes its own (the portrait's part, then the rest); its span's
// figures. Not inlined, so that callgrind
// can count its instructions alone (--toggle-collect).
[[gnu::noinline]] QByteArray makeDocumentAgain(vantrel::TForm1 &form, vantrel::Prompts &prompts)
{
    using vantrel::PanelSection;
    vantrel::PanelState::Widgets widgets;
    for (int n = 1; n <= vantrel::PanelRecord::kFields; ++n)
        widgets.fields[n - 1] = form.element<QLineEdit>(QStringLiteral("Edit%1").arg(n));
    widgets.factionBox = form.element<QComboBox>(QStringLiteral("ComboBox1"));
    widgets.minimapSwitch =
        form.element<QCheckBox>(QLatin1String(vantrel::sectionElements(PanelSection::Minimap).checkBox));
    widgets.abilitiesSwitch =
        form.element<QCheckBox>(QLatin1String(vantrel::sectionElements(PanelSection::Abilities).checkBox));
    widgets.itemIcon = [&form](const QString &id) -> vantrel::ImageBox * {
        const char *icon = vantrel::itemIconOfId(id);
        return icon ? form.element<vantrel::ImageBox>(QLatin1String(icon)) : nullptr;
    };
    vantrel::FileDialog openPortrait(vantrel::fileDialogSpec("OpenPictureDialog1"));
    const Span span;
    vantrel::PanelDocument document;
    const vantrel::PortraitCommands portrait(*form.element<vantrel::ImageBox>(QStringLiteral("Image108")),
                                             openPortrait, prompts, document);
    const vantrel::PanelState state(widgets, form.panelSwitches(), form.itemSlots(), form.abilityCells(),
                                    document);
    const QByteArray figures = span.figures();
    if (!(document.content() == form.document().content()))
        std::fprintf(stderr, "the document made again differs from the window's\n");
    return figures;
}

int timePreview(const QString &fileName)
{
    vantrel::PreviewPane pane(nullptr);
    idle(100); // the dialog is open; a file has yet to be chosen
    bool shown = false;
    QEventLoop loop;
    QObject::connect(&pane, &vantrel::PreviewPane::shown, &loop, [&] {
        shown = true;
        loop.quit();
    });
    const Span span;
    pane.showPictureOf(fileName);
    if (!shown)
        loop.exec();
    const QByteArray figures = span.figures();
    std::printf("preview %dx%d shown in %s\n", pane.pixmap().width(), pane.pixmap().height(),
                figures.constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vantrel::look::applyLook();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("startup");
    const QString argument = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    CancelAll prompts;
    Span span;
    vantrel::TForm1 form(prompts);
    form.showCentred();
    const QImage painted = form.grab().toImage(); // draws every shown picture
    const QByteArray startup = span.figures();

    if (mode == QLatin1String("startup")) {
        std::printf("window %dx%d built, shown and painted in %s\n", painted.width(), painted.height(),
                    startup.constData());
    } else if (mode == QLatin1String("document")) {
        const QByteArray document = makeDocumentAgain(form, prompts);
        std::printf("window %dx%d built, shown and painted in %s\n", painted.width(), painted.height(),
                    startup.constData());
        // Last, for bench/figures.sh.
        std::printf("the panel's document made again in %s\n", document.constData());
    } else if (mode == QLatin1String("export")) {
        const int count = argument.isEmpty() ? 100 : std::atoi(qPrintable(argument));
        if (count < 1)
            return usage();
        span.restart();
        for (int i = 0; i < count; ++i)
            form.Button1Click(form.element(QStringLiteral("Button1")));
        const QByteArray each = span.figures(count);
        const vantrel::PictureCommands &picture = form.pictureCommands();
        std::printf("%d exports of %dx%d, %lld bytes, each in %s\n", count, picture.captureBitmap().width(),
                    picture.captureBitmap().height(),
                    static_cast<long long>(picture.exportJpeg().stream().size()), each.constData());
    } else if (mode == QLatin1String("twice")) {
        const int count = argument.isEmpty() ? 100 : std::atoi(qPrintable(argument));
        if (count < 1)
            return usage();
        vantrel::PictureCommands &picture = form.pictureCommands();
        // Each scale's wall and CPU time, summed over its exports.
        double wall[2] = {}, cpu[2] = {};
        QSize size[2];
        for (int i = 0; i < count; ++i) {
            for (int scale = 1; scale <= 2; ++scale) {
                span.restart();
                picture.exportPicture(scale);
                wall[scale - 1] += span.wallMs();
                cpu[scale - 1] += span.cpuMs();
                size[scale - 1] = picture.captureBitmap().size();
            }
        }
        for (int k = 0; k < 2; ++k)
            std::printf("%d exports at %dx (%dx%d), each in %.3f ms wall, %.3f ms CPU\n", count, k + 1,
                        size[k].width(), size[k].height(), wall[k] / count, cpu[k] / count);
    } else if (mode == QLatin1String("preview") && !argument.isEmpty()) {
        return timePreview(argument);
    } else if (mode == QLatin1String("portrait") && !argument.isEmpty()) {
        span.restart();
        form.portraitCommands().loadPortrait(argument, vantrel::PictureNames::DropOrPaste);
        settle(form.portraitCommands());
        const QByteArray load = span.figures();
        form.grab();
        std::printf("portrait loaded in %s\n", load.constData());
    } else if ((mode == QLatin1String("fit") || mode == QLatin1String("fill") ||
                mode == QLatin1String("fit2x") || mode == QLatin1String("fill2x")) &&
               !argument.isEmpty()) {
        vantrel::PortraitCommands &portrait = form.portraitCommands();
        portrait.setTwiceSizeWanted(mode.endsWith(QLatin1String("2x")));
        portrait.loadPortrait(argument, vantrel::PictureNames::DropOrPaste);
        settle(portrait);
        const QSize size = portrait.canReduce()
                               ? form.element<vantrel::ImageBox>(QStringLiteral("Image108"))->picture().size()
                               : QSize();
        // The longest the event loop went without turning meanwhile.
        QElapsedTimer sinceTick;
        double longestStallMs = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start(5);
        span.restart();
        sinceTick.start();
        portrait.reducePortrait(mode.startsWith(QLatin1String("fit")) ? vantrel::Reduction::Fit
                                                                      : vantrel::Reduction::Fill);
        settle(portrait);
        const QByteArray reduction = span.figures();
        ticker.stop();
        std::printf("longest the event loop waited meanwhile: %.1f ms\n", longestStallMs);
        form.grab();
        const QSize reduced = form.element<vantrel::ImageBox>(QStringLiteral("Image108"))->picture().size();
        std::printf("%s of %dx%d to %dx%d in %s\n", qPrintable(mode), size.width(), size.height(),
                    reduced.width(), reduced.height(), reduction.constData());
    } else if (mode == QLatin1String("framing") && !argument.isEmpty()) {
        vantrel::PortraitCommands &portrait = form.portraitCommands();
        portrait.loadPortrait(argument, vantrel::PictureNames::DropOrPaste);
        settle(portrait);
        QByteArray opening, copied, longest;
        Span result;
        prompts.framing = [&](const vantrel::FramingRequest &request) {
            const std::optional<vantrel::PortraitFrame> frame =
                timeFramingRedraws(request, span, opening, copied, longest);
            result.restart();
            return frame;
        };
        span.restart();
        portrait.framePortrait();
        settle(portrait);
        const QByteArray made = result.figures();
        if (opening.isEmpty())
            return usage();
        // One span a line, for bench/figures.sh.
        std::printf("framing dialog open in %s\n", opening.constData());
        std::printf("framing picture shown in %s\n", copied.constData());
        std::printf("framing portrait made in %s\n", made.constData());
        // Last, for bench/figures.sh.
        std::printf("longest redraw: %s\n", longest.constData());
    } else {
        return usage();
    }
    return 0;
}
