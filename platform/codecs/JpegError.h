#pragma once

#include <QString>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's default error handler ends the process. This one jumps back to the caller, which
// releases the codec and throws the platform's error with libjpeg's message.
struct TJpegErrorManager {
    TJpegErrorManager();

    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};

    QString Message() const { return QString::fromLocal8Bit(message); }
};
