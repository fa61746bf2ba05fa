#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/application.h"

namespace {

constexpr const char* kUsage =
    "Usage: zrt [--lang en|ja] [FILE]\n"
    "Shows the parametric surfaces of the settings file FILE (*.zrt) in a window.\n"
    "  --lang en|ja  the window's language for this run\n"
    "  --version     print the version\n"
    "  --help        print this\n";

// The only fatal message while the application starts is Qt's failure to open its platform;
// instead of Qt's abort the program says so in its own words and ends with status 1.
void refuseWithoutDisplay(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fputs("zrt: no display could be opened; zrt-cli draws pictures without one\n", stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", ZRT_VERSION);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(refuseWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    // Settings files and fields are read and written with "%lg" in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    zrt::Application app(argc, argv);
    if (!app.start()) return 1;
    return application.exec();
}
