#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// How a program that was run to its end ended, and what it printed.
struct ProgramRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs the program with no display at all and a platform that would need
// one, as from a text console: creating a window would fail. One that has
// not ended within a minute is killed.
// `environment` holds further VARIABLE=value settings.
ProgramRun runWithoutDisplay(const QString &binary, const QStringList &arguments,
                             const QStringList &environment = {});
