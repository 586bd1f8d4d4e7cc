// Times the window's start-up and the picture export, in process:
//   vantrel_bench startup     build, show and paint the window once
//   vantrel_bench export N    N exports of the whole panel (no file written)
// Run with QT_QPA_PLATFORM=offscreen; whole-process figures come from an
// outside timer such as /usr/bin/time -v.
#include "ui/program_values.h"
#include "base/prompts.h"
#include "ui/form1.h"
#include "ui/look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

namespace {

// Cancels every dialog; reports any error on standard error.
class CancelAll : public vantrel::Prompts
{
public:
    std::optional<QString> askFileName(const vantrel::FileDialogRequest &) override { return std::nullopt; }
    void showError(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vantrel::look::applyLook();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("startup");
    vantrel::ProgramValues values;
    CancelAll prompts;

    QElapsedTimer timer;
    timer.start();
    vantrel::TForm1 form(values, prompts);
    form.showCentred();
    const QImage painted = form.grab().toImage(); // decodes and draws every picture
    const double startupMs = timer.nsecsElapsed() / 1e6;
    if (mode == QLatin1String("startup")) {
        std::printf("window built, shown and painted in %.1f ms (%dx%d)\n", startupMs, painted.width(),
                    painted.height());
        return 0;
    }

    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    timer.restart();
    for (int i = 0; i < count; ++i)
        form.Button1Click(form.element(QStringLiteral("Button1")));
    const double perExportMs = timer.nsecsElapsed() / 1e6 / count;
    std::printf("%d exports: %.2f ms each, %lld bytes, %dx%d\n", count, perExportMs,
                static_cast<long long>(values.ExportJpeg.stream().size()), values.CaptureBitmap.width(),
                values.CaptureBitmap.height());
    return 0;
}
