#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs an outside tool to its end in the given environment; its standard output, or nothing when
// it did not finish in time (it is killed then).
QByteArray RunTool(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeoutMs);

// Asks a server the tests started to end, as a session's end does, and kills it if it has not
// ended within five seconds.
void StopServer(QProcess& server);

// "running", or how the process ended: for a test that fails to start.
QString ProcessState(const QProcess& process);
