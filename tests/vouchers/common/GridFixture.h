#pragma once

#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "platform/controls/FlexGrid.h"
#include "platform/ui/TextMeasure.h"

#include <QStringList>

// Every character 120 twips wide, so "n X" widths are exact numbers.
class FakeMeasure : public ui::TextMeasure {
public:
    static constexpr int PerChar = 120;
    int TextWidth(const QString& text) const override { return static_cast<int>(text.size()) * PerChar; }
};

constexpr int X(int n)
{
    return n * FakeMeasure::PerChar;
}

// The common voucher class on the temporary database, with grids to fill.
class GridTest : public VoucherTest {
protected:
    // Rows 1.. of the grid from `rows`, each "col=text;col=text".
    static void fill(controls::FlexGrid& grid, int cols, const QStringList& rows)
    {
        grid.setCols(cols);
        grid.setRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (const QString& cell : rows[r].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype eq = cell.indexOf(QLatin1Char('='));
                grid.setTextMatrix(r + 1, cell.left(eq).toInt(), cell.mid(eq + 1));
            }
    }

    vouchers::ClsCmnCptes cmn;
    FakeMeasure medidor;
};
