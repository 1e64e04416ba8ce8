// avrelon_demodata FOLDER: writes FOLDER/avrelon.ini and creates the demo
// databases GESTION and TQ_ESTADISTICAS in FOLDER.
#include "data/DemoData.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: avrelon_demodata FOLDER\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    QElapsedTimer timer;
    timer.start();
    try {
        data::createDemoFolder(folder);
    } catch (const vb::VbError& e) {
        std::fprintf(stderr, "avrelon_demodata: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    }
    std::printf("Demo databases created in %s (%lld ms)\n", qPrintable(folder), timer.elapsed());
    return 0;
}
