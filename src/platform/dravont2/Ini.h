#pragma once

#include <QString>

namespace dravont2 {

// Reads the suite's INI files (Windows-1252). The file name, the section and
// the key are found without regard to letter case; a section name may hold "|".
class Ini {
public:
    // The value of `clave` in `seccion` of `archivo` (a bare name is looked for
    // in the program folder), or `defecto` when the file, the section or the
    // key is missing.
    QString LeeValor(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& defecto = {}) const;
};

} // namespace dravont2
