#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace dravont2 {

// The suite library's helpers for data-entry fields. A field names its
// column in the dynamic property "DataField" and its kind in "Tag".
class Controles {
public:
    static constexpr const char* kDataField = "DataField";
    static constexpr const char* kTag = "Tag";
    // A text box's longest text when it sets no limit of its own.
    static constexpr int kSinLimite = 32767;

    // Index of the field whose DataField is `columna` (letter case and
    // surrounding blanks ignored); -1 when none has it.
    int IndiceCampo(const QString& columna, const QList<QWidget*>& campos) const;
    // True for the key that accepts a field: Enter (13).
    bool EsTeclaAceptar(int keyCode) const;
    // For the accepting key, the focus moves to the next field of the window
    // (in tab order) that can take it.
    void PasaFoco(int keyCode) const;
    // The typed character as the field takes it: letters become capitals;
    // `keyAscii` receives the result, which is also returned.
    int FiltraTecla(QWidget* campo, int& keyAscii) const;
};

} // namespace dravont2
