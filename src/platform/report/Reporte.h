#pragma once

#include <QString>

namespace report {

// The suite's report component. The start-up tells it where the report files
// are; printing is added with the program's reports.
class Reporte {
public:
    QString Carpeta;   // folder of the report files, with its trailing separator
};

} // namespace report
