#pragma once

#include "vouchers/dialogs/DialogoLotes.h"

#include "vouchers/common/DialogosComprobante.h"

namespace vouchers::dialogs {

// "Posiciones": the quantity of one article line spread over the depot's
// storage positions (and, with lots, the lots at each position). One row per
// position with a positive balance, converted to the line's unit, then the
// depot's stock without a position; the result is a position list
// ("P1*2") and, with lots, the parallel lot list.
class FrmLoteyPosicion : public DialogoLotes, public vouchers::LoteyPosicion {
    Q_OBJECT

public:
    explicit FrmLoteyPosicion(QWidget* parent = nullptr, std::unique_ptr<ui::TextMeasure> medida = nullptr);

    void CargaDatos() override;
    void PoneArticulo(const QString& texto) override;
    void Mostrar() override;
    void CmdAceptar_Click() override;
    bool Aceptado() const override { return FueAceptado(); }

    void InicializaGrid();
    void VerificaAnteriores();
    void ProponerCantidades();
    void CampoValida(QLineEdit& Texto);
    bool ValidaCantidadCantidadPedida();

    // Grid columns.
    static constexpr int ColPosicion = 0;
    static constexpr int ColLote = 1;
    static constexpr int ColUnidad = 2;
    static constexpr int ColDisponible = 3;
    static constexpr int ColCantidad = 4;

private:
    QString lista(int colClave, bool conCantidad) const;
    void rehusa(const QString& texto);
    // availability by position and earlier entries
    bool cargaDisponible();
    bool cargaSaldos(bool conLotes);
    bool agregaFilaDeposito();
    void reponeAnteriores(const QStringList& posiciones, const QStringList& cantidades, const QStringList& lotes);
    QString unidadDeLaFila(const QString& unidad) const;
    double enLaUnidad(const QString& unidadBase, double saldo);

    int m_filaDeposito = -1;
    struct Equivalencia {
        bool convierte = false;
        bool multiplica = false;
        double coeficiente = 1;
    };
    QHash<QString, Equivalencia> m_equivalencias;
};

// Makes the common voucher class open this dialog (the program at start-up,
// tests that need the real one).
void RegistraLoteyPosicion();

} // namespace vouchers::dialogs
