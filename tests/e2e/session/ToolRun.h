#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs an outside tool to its end in the given environment; its standard output, or nothing when
// it did not finish in time (it is killed then).
QByteArray RunTool(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeoutMs);
