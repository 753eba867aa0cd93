#include "ClipOwners.h"

#include <QDeadlineTimer>

#include "WestonSession.h"

namespace {

TStartedProcess WhenReady(TStartedProcess owner) {
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!said.contains("ready") && !deadline.hasExpired() &&
           owner->state() == QProcess::Running) {
        owner->waitForReadyRead(100);
        said += owner->readAllStandardOutput();
    }
    return owner;
}

}  // namespace

void KillProcess::operator()(QProcess* process) const {
    process->kill();
    process->waitForFinished();
    delete process;
}

TStartedProcess StartClipOwner(XvfbSession& session, const QStringList& arguments,
                               const QString& program) {
    return WhenReady(TStartedProcess(session.Start(program, arguments).release()));
}

TStartedProcess StartClipOwner(WestonSession& weston, const QStringList& arguments) {
    TStartedProcess owner(new QProcess);
    owner->setProcessEnvironment(weston.ClientEnvironment());
    owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner->start(QStringLiteral(VISTREL_WL_OWNER), arguments);
    owner->waitForStarted();
    return WhenReady(std::move(owner));
}
