// Times the program's own work, in process:
//   vantrel_bench startup        build, show and paint the window once
//   vantrel_bench export N       N exports of the whole panel (no file written)
//   vantrel_bench portrait FILE  the window, then FILE loaded as the portrait
//                                as a name confirmed in its dialog is
//   vantrel_bench preview FILE   the picture dialog's preview of FILE
//   vantrel_bench fit FILE       FILE loaded as the portrait, then fitted
//   vantrel_bench fill FILE      into its box, or filling it; the time of
//                                the fit or fill, CPU time beside it
// Each prints the measured time as its last figure, in ms. Run with
// QT_QPA_PLATFORM=offscreen; whole-process figures (wall time, peak memory)
// come from an outside timer: bench/figures.sh.
#include "base/prompts.h"
#include "ui/form1.h"
#include "ui/image_box.h"
#include "ui/look.h"
#include "ui/picture_commands.h"
#include "ui/portrait_commands.h"
#include "ui/preview_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Cancels every dialog; reports any error on standard error.
class CancelAll : public vantrel::Prompts
{
public:
    std::optional<QString> askFileName(const vantrel::FileDialogRequest &) override { return std::nullopt; }
    void showError(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: vantrel_bench startup | export N | portrait FILE | preview FILE | fit FILE | "
                 "fill FILE\n");
    return 2;
}

// Process CPU time, all threads, in ms.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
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

int timePreview(const QString &fileName)
{
    vantrel::PreviewPane pane(nullptr);
    bool shown = false;
    QEventLoop loop;
    QObject::connect(&pane, &vantrel::PreviewPane::shown, &loop, [&] {
        shown = true;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    pane.showPictureOf(fileName);
    if (!shown)
        loop.exec();
    const double ms = elapsedMs(timer);
    std::printf("preview %dx%d shown in %.1f ms\n", pane.pixmap().width(), pane.pixmap().height(), ms);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vantrel::look::applyLook();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("startup");
    const QString argument = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QLatin1String("preview"))
        return argument.isEmpty() ? usage() : timePreview(argument);

    CancelAll prompts;
    QElapsedTimer timer;
    timer.start();
    vantrel::TForm1 form(prompts);
    form.showCentred();
    const QImage painted = form.grab().toImage(); // draws every shown picture
    const double startupMs = elapsedMs(timer);

    if (mode == QLatin1String("startup")) {
        std::printf("window %dx%d built, shown and painted in %.1f ms\n", painted.width(), painted.height(),
                    startupMs);
    } else if (mode == QLatin1String("export")) {
        const int count = argument.isEmpty() ? 100 : std::atoi(qPrintable(argument));
        if (count < 1)
            return usage();
        timer.restart();
        for (int i = 0; i < count; ++i)
            form.Button1Click(form.element(QStringLiteral("Button1")));
        const vantrel::PictureCommands &picture = form.pictureCommands();
        std::printf("%d exports of %dx%d, %lld bytes: %.3f ms each\n", count, picture.captureBitmap().width(),
                    picture.captureBitmap().height(),
                    static_cast<long long>(picture.exportJpeg().stream().size()), elapsedMs(timer) / count);
    } else if (mode == QLatin1String("portrait") && !argument.isEmpty()) {
        timer.restart();
        form.portraitCommands().loadPortrait(argument);
        settle(form.portraitCommands());
        const double loadMs = elapsedMs(timer);
        form.grab();
        std::printf("portrait loaded in %.1f ms\n", loadMs);
    } else if ((mode == QLatin1String("fit") || mode == QLatin1String("fill")) && !argument.isEmpty()) {
        vantrel::PortraitCommands &portrait = form.portraitCommands();
        portrait.loadPortrait(argument);
        settle(portrait);
        const QSize size = portrait.canReduce()
                               ? form.element<vantrel::ImageBox>(QStringLiteral("Image108"))->picture().size()
                               : QSize();
        // The longest the event loop went without turning meanwhile.
        QElapsedTimer sinceTick;
        double longestStallMs = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, elapsedMs(sinceTick));
            sinceTick.restart();
        });
        ticker.start(5);
        const double cpuStart = cpuMs();
        timer.restart();
        sinceTick.start();
        portrait.reducePortrait(mode == QLatin1String("fit") ? vantrel::Reduction::Fit
                                                             : vantrel::Reduction::Fill);
        settle(portrait);
        const double wallMs = elapsedMs(timer);
        const double cpu = cpuMs() - cpuStart;
        ticker.stop();
        std::printf("longest the event loop waited meanwhile: %.1f ms\n", longestStallMs);
        form.grab();
        const QSize reduced = form.element<vantrel::ImageBox>(QStringLiteral("Image108"))->picture().size();
        std::printf("%s of %dx%d to %dx%d: CPU %.1f ms, in %.1f ms\n", qPrintable(mode), size.width(),
                    size.height(), reduced.width(), reduced.height(), cpu, wallMs);
    } else {
        return usage();
    }
    return 0;
}
