#include "platform/codecs/JpegError.h"

namespace {

void JumpBack(j_common_ptr codec) {
    auto* errors = reinterpret_cast<TJpegErrorManager*>(codec->err);
    codec->err->format_message(codec, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about corrupt data are not errors: the image is decoded as far as it goes, as djpeg
// does, and nothing is printed.
void IgnoreMessage(j_common_ptr) {}

}  // namespace

TJpegErrorManager::TJpegErrorManager() {
    jpeg_std_error(&manager);
    manager.error_exit = JumpBack;
    manager.output_message = IgnoreMessage;
}
