#include "forms/Program.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    return RunProgram(app);
}
