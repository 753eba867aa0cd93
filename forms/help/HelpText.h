#pragma once

#include <QStringList>

// The usage notes the help window starts with, one entry a line.
QStringList HelpText();
