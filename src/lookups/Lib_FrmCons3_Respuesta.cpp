// The answer: the chosen rows' values handed back, a cancel, a new search
// from the first statement, and all checks turned over.
#include "lookups/Lib_FrmCons3.h"

#include "platform/controls/RowListView.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QComboBox>

namespace lookups {

// The row's value under the header `columna`; "" when no header matches.
QString Lib_FrmCons3::celdaDeColumna(int fila, const QString& columna)
{
    const int c = IndiceColumna(columna);
    return c > 0 ? ListView1->rows().cell(fila, c - 1) : QString();
}

// The selected row's value under the header `columna`; a name that matches
// no header repeats the value taken last.
QString Lib_FrmCons3::valorEnColumna(int fila, const QString& columna, QString& ultimo)
{
    const int c = IndiceColumna(columna);
    if (c > 0)
        ultimo = ListView1->rows().cell(fila, c - 1);
    return ultimo;
}

void Lib_FrmCons3::CmdAceptar_Click()
{
    QString ultimo;
    const bool completo = vb::StepRunner(vb::OnError::Report, avisoDe(QStringLiteral("CmdAceptar_Click"))).run({
        [&] {
            if (!Valores)
                Valores = QStringList();
        },
        [&] {
            if (!CheckBoxes)
                return;
            const controls::RowListModel& filas = ListView1->rows();
            if (CampoDevuelto.isEmpty())
                CampoDevuelto = filas.caption(0);
            for (int r = 0; r < filas.rows(); ++r)
                if (filas.checked(r))
                    Valores->append(valorEnColumna(r, CampoDevuelto, ultimo));
        },
        [&] {
            if (CheckBoxes)
                return;
            const int fila = ListView1->selectedRow();
            if (fila < 0)
                return;
            if (CmpsDevueltos)
                for (const QString& nombre : *CmpsDevueltos)
                    Valores->append(valorEnColumna(fila, nombre, ultimo));
            const int c = vb::Trim(CampoDevuelto).isEmpty() ? 0 : IndiceColumna(CampoDevuelto);
            ValorDevuelto = c > 0 ? ListView1->rows().cell(fila, c - 1) : ultimo;
        },
    });
    if (completo)
        QDialog::accept();
}

void Lib_FrmCons3::CmdCancelar_Click()
{
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

void Lib_FrmCons3::reject()
{
    CmdCancelar_Click();
}

void Lib_FrmCons3::CmdNueva_Click()
{
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { sql = m_sqlInicial; },
        [&] { CargaSentencia(); },
        [&] { CmbSearch[0]->setFocus(); },
    });
}

void Lib_FrmCons3::CmdTodos_Click()
{
    controls::RowListModel& filas = ListView1->rows();
    for (int r = 0; r < filas.rows(); ++r)
        filas.setChecked(r, !filas.checked(r));
}

} // namespace lookups
