#pragma once

#include <memory>

class CopyStream;

// Writes copies down other programs' pipes (Wayland hands a reader's pipe to the owner of the
// data it asks for), every reader at its own pace, on a thread of its own: a reader that stops
// reading holds up neither the window nor any other reader.
class PipeServer {
  public:
    PipeServer();
    // Transfers under way go on until they are done or nothing has gone out for a while: the
    // pipes stay open after the program's windows have gone.
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    // Writes the stream's bytes down `fd`, which it takes and closes when they are written or
    // the reader has gone. Beyond a number of readers at once, a reader waits for a place, in
    // the order they asked; only beyond a number waiting too is it refused (closed at once).
    void Serve(int fd, std::unique_ptr<CopyStream> stream);

    struct Writer;

  private:
    std::unique_ptr<Writer> writer_;
};
