#include "ToolRun.h"

#include <QProcess>

QByteArray RunTool(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeoutMs) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return tool.readAllStandardOutput();
}
