#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/application.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", ZRT_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    // Settings files and fields are read and written with "%lg" in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    zrt::Application app(argc, argv);
    if (!app.start()) return 1;
    return application.exec();
}
