/*
 * Starts helper programs that own the clipboard and follows their progress by the words they
 * print. Both starters hand back a process that is killed when its pointer goes, and the waiting
 * is shared by WaitForSaying.
 */
#include "ClipOwners.h"

#include <QDeadlineTimer>

#include "WaylandSession.h"

namespace {

TStartedProcess WhenReady(TStartedProcess owner) {
    WaitForSaying(*owner, "ready", 15000);
    return owner;
}

}  // namespace

bool WaitForSaying(QProcess& program, const QByteArray& word, int timeoutMs,
                   QProcess::ProcessChannel channel) {
    const QProcess::ProcessChannel before = program.readChannel();
    program.setReadChannel(channel);
    QByteArray said;
    const QDeadlineTimer deadline(timeoutMs);
    // What arrives is collected, so a word split between two reads is still found. Waiting in
    // steps of 100 ms lets the loop notice the deadline.
    while (!said.contains(word) && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        said += program.readAll();
    }
    program.setReadChannel(before);
    return said.contains(word);
}

void KillProcess::operator()(QProcess* process) const {
    // The process has to be gone before its QProcess is deleted.
    process->kill();
    process->waitForFinished();
    delete process;
}

TStartedProcess StartClipOwner(XvfbSession& session, const QStringList& arguments,
                               const QString& program) {
    return WhenReady(TStartedProcess(session.Start(program, arguments).release()));
}

TStartedProcess StartClipOwner(WaylandSession& session, const QStringList& arguments) {
    return WhenReady(
        TStartedProcess(session.Start(QStringLiteral(VISTREL_WL_OWNER), arguments).release()));
}

bool LetGoOfKeyboard(QProcess& owner) {
    owner.write("\n");
    return WaitForSaying(owner, "closed", 15000);
}
