/*
 * Runs a program to its end in an edited copy of this process's environment and gathers its exit
 * state and output.
 */
#include "support/program_run.h"

#include <QProcessEnvironment>

ProgramRun runWithoutDisplay(const QString &binary, const QStringList &arguments,
                             const QStringList &environment)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Applied last, so a caller can override the platform too. Only the first = splits: A=b=c sets
    // A to b=c.
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    program.setProcessEnvironment(env);
    program.start(binary, arguments);
    if (!program.waitForFinished(60000)) {
        program.kill();
        // kill() does not wait, so the exit state is collected here.
        program.waitForFinished(5000);
    }
    return {program.exitCode(), program.exitStatus(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}
