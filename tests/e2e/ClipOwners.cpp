#include "ClipOwners.h"

#include <QDeadlineTimer>

void KillProcess::operator()(QProcess* process) const {
    process->kill();
    process->waitForFinished();
    delete process;
}

TStartedProcess StartClipOwner(XvfbSession& session, const QStringList& arguments,
                               const QString& program) {
    TStartedProcess owner(session.Start(program, arguments).release());
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!said.contains("ready") && !deadline.hasExpired() &&
           owner->state() == QProcess::Running) {
        owner->waitForReadyRead(100);
        said += owner->readAllStandardOutput();
    }
    return owner;
}
