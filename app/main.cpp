#include "platform/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    return 0;
}
