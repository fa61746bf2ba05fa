#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/cube_app.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", ZRT_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    // Settings files and fields are read and written with "%lg" in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    CCubeApp app(argc, argv);
    if (!app.InitInstance()) return 1;
    return application.exec();
}
