#pragma once

#include "vouchers/common/GridFixture.h"

#include "platform/controls/FlexGrid.h"

#include <QStringList>

#include <memory>

// The lot dialogs on the temporary database, their widths measured by the
// fixed-width fake.
class LotesTest : public VoucherTest {
protected:
    static std::unique_ptr<ui::TextMeasure> medida() { return std::make_unique<FakeMeasure>(); }

    // The texts of one column over the data rows.
    static QStringList columna(const controls::FlexGrid& g, int col)
    {
        QStringList textos;
        for (int r = 1; r < g.Rows(); ++r)
            textos << g.TextMatrix(r, col);
        return textos;
    }
    // Column `col` of the data rows set from `textos`.
    static void escribe(controls::FlexGrid& g, int col, const QStringList& textos)
    {
        for (int r = 0; r < textos.size(); ++r)
            g.setTextMatrix(r + 1, col, textos[r]);
    }
};

inline const QString Y = QString(QChar(0x00FF));
