#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// For a look at a window under Xvfb: with AVRELON_CAPTURA naming a folder,
// the window is shown and saved there as a PNG.
inline void captura(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("AVRELON_CAPTURA");
    if (carpeta.isEmpty())
        return;
    ventana.show();
    ventana.grab().save(QDir(carpeta).filePath(nombre));
}
