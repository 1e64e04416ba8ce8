// avrelon_demodata FOLDER [ARTICLES PENDING_LINES]: writes FOLDER/avrelon.ini
// and creates the demo databases GESTION and TQ_ESTADISTICAS in FOLDER, at the
// default scale or with the given numbers of articles and pending lines.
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
    data::DemoScale scale;
    bool ok = args.size() == 2;
    if (args.size() == 4) {
        bool articles = false, lines = false;
        scale.articles = args[2].toInt(&articles);
        scale.pendingRequestLines = args[3].toInt(&lines);
        ok = articles && lines && scale.articles > 0 && scale.pendingRequestLines >= 0;
    }
    if (!ok) {
        std::fprintf(stderr, "usage: avrelon_demodata FOLDER [ARTICLES PENDING_LINES]\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    QElapsedTimer timer;
    timer.start();
    try {
        data::createDemoFolder(folder, scale);
    } catch (const vb::VbError& e) {
        std::fprintf(stderr, "avrelon_demodata: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    }
    std::printf("Demo databases created in %s (%lld ms)\n", qPrintable(folder), timer.elapsed());
    return 0;
}
