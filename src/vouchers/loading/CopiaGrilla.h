#pragma once

#include <QString>

#include <vector>

namespace controls {
class FlexGrid;
}

namespace vouchers {

// A grid's rows and texts as they stood, to put back when a load that
// wrote into it cannot finish.
class CopiaGrilla {
public:
    explicit CopiaGrilla(controls::FlexGrid& grid);

    void restaura() const;

private:
    controls::FlexGrid& m_grid;
    std::vector<std::vector<QString>> m_textos;
};

} // namespace vouchers
