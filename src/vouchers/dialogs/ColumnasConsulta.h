#pragma once

#include <QString>

#include <vector>

namespace controls {
class ImageList;
class ListView;
}
namespace ui {
class TextMeasure;
}

// Column layouts and row images of the voucher query.
namespace vouchers::dialogs {

struct ColumnaConsulta {
    QString Titulo;
    int Letras; // width in capital X of the dialog's font
};

// The columns for a voucher type (case ignored; "RM-T" is the transport listing).
std::vector<ColumnaConsulta> ColumnasDeTipo(const QString& TC);

// Replaces the list's columns by the type's layout, widths measured by `medida`.
void Encolumnar(controls::ListView& lista, const QString& TC, const ui::TextMeasure& medida);

// The twelve tagged images of the query, in their fixed order.
void CargaImagenesConsulta(controls::ImageList& imagenes);

// Position of the image whose tag matches the key (blanks and case ignored);
// an unknown key gets "Generico", and 0 when that is missing too.
int ObtieneIndiceImagen(const controls::ImageList& imagenes, const QString& clave);

} // namespace vouchers::dialogs
