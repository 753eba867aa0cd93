/*
 * Runs and ends outside processes for the tests, blocking the caller while it waits.
 */
#include "ToolRun.h"

QByteArray RunTool(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeoutMs) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // Also false when the tool could not be started, which gives the same empty result.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    // The exit code is not looked at: a failed tool's output is returned too.
    return tool.readAllStandardOutput();
}

void StopServer(QProcess& server) {
    server.terminate();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
}

QString ProcessState(const QProcess& process) {
    return process.state() == QProcess::Running
               ? QStringLiteral("running")
               : QStringLiteral("ended with %1").arg(process.exitCode());
}
