#pragma once

#include <QByteArray>

#include "platform/clipboard/TransferLimits.h"

class TCancelSignal;

// Reads what another program writes into the pipe it was handed, to its end, waiting as long as
// the limits allow: Wayland hands clipboard data over this way. The platform's error, in plain
// words, when nothing comes in time, the pieces stop, the data is too large or the cancel signal
// (which may be null) was raised. Blocking; the caller keeps and closes `fd`.
QByteArray ReadPipe(int fd, const TTransferLimits& limits, const TCancelSignal* cancel);
