#pragma once

#include <QString>
#include <QTemporaryDir>

class QCoreApplication;
class QSocketNotifier;

namespace vantrel {

// SIGTERM, SIGHUP and SIGINT end the event loop, so the program ends as when
// its window closes (exit code 0, every folder of its own removed), instead
// of being killed mid-way. The signals' earlier handlers come back when this
// goes.
class EndOnSignals
{
public:
    explicit EndOnSignals(QCoreApplication &app);
    ~EndOnSignals();
    EndOnSignals(const EndOnSignals &) = delete;
    EndOnSignals &operator=(const EndOnSignals &) = delete;

private:
    QSocketNotifier *m_notifier = nullptr;
};

// A temporary folder removed when it goes, and also when the process ends
// while it exists through exit(), _exit() after the toolkit's note that the
// Wayland connection broke, or a fatal message: the toolkit ends the program
// so when its display connection breaks, with no destructor on the stack
// run.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace vantrel
