#pragma once

#include <QString>

class QFileDialog;

namespace dravont2 {

// The suite library's open-file dialog.
//
//   DialogoArchivo d;
//   d.Titulo = "Buscar Base de Datos";
//   d.Filtro = "Base de Datos de Microsoft Access |*.MDB";
//   d.MuestraAbrir();
//   if (!d.Cancelado) use(d.Archivo);
class DialogoArchivo {
public:
    QString Titulo;
    // Pairs of description and patterns separated by "|" ("Texto|*.txt;*.log|Todos|*.*").
    QString Filtro;
    QString Archivo;        // the chosen path
    bool Cancelado = false;

    // Shows the dialog modally; patterns match names in either letter case.
    void MuestraAbrir();

    // The filter as Qt writes it ("Texto (*.txt *.TXT);;Todos (*.*)").
    static QString FiltroQt(const QString& filtro);
};

} // namespace dravont2
