#pragma once

#include "vouchers/dialogs/DialogoLotes.h"

#include "vouchers/common/DialogosComprobante.h"

namespace vouchers::dialogs {

// "Numeros de Serie": the serials, lots or size variants of one article
// line. Entry mode: one row per unit, typed in column 1. Stock-outflow mode
// (EsConsultaDeSerieLote): the depot's stock per lot and serial, with the
// quantity taken from each row in column 3; the result is a lot-item list
// (lot, character 255, serial) and the parallel quantity list.
class FrmCargaLotesySeries : public DialogoLotes, public vouchers::CargaLotesySeries {
    Q_OBJECT

public:
    // Column widths are measured by `medida` (the window's font when none).
    explicit FrmCargaLotesySeries(QWidget* parent = nullptr, std::unique_ptr<ui::TextMeasure> medida = nullptr);

    void CargaDatos() override;
    void PoneArticulo(const QString& texto) override;
    void Mostrar() override;
    void CmdAceptar_Click() override;
    bool Aceptado() const override { return FueAceptado(); }

    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void CompletaCantidades();
    void CampoValida(QLineEdit& Texto);
    bool ValidaCantidadCantidadPedida();

    // Grid columns: lot, serial, stock and quantity taken in stock-outflow
    // mode; the typed entry after a hidden column in entry mode.
    static constexpr int ColLote = 0;
    static constexpr int ColSerie = 1;
    static constexpr int ColStock = 2;
    static constexpr int ColCantidad = 3;
    static constexpr int ColOcultaEntrada = 0;
    static constexpr int ColEntrada = 1;
    // Ends the lot part of a lot item.
    static constexpr char16_t Chr255 = 0x00FF;

private:
    void ProponerCantidades();
    void aceptaSalida();
    void aceptaEntrada();
    void validaCantidad(const QString& texto);
    void rehusa(const QString& texto);
    QString listaDeColumna(int col) const;
    QString listaDeLotes() const;
    QString claveLote(int fila) const;
    QString claveItem(int fila) const;
    // stock rows and earlier entries
    void anterioresDeSalida();
    void anterioresDeEntrada();
    int cargaStock();
    void agregaAnteriores();
    void reponeCantidades();

    bool m_formatoSerieAsterisco = false;
    // A quantity of more units than the entry grid may hold: nothing was
    // built, and the dialog neither shows nor accepts.
    bool m_rehusada = false;
};

// Makes the common voucher class open this dialog (the program at start-up,
// tests that need the real one).
void RegistraCargaLotesySeries();

} // namespace vouchers::dialogs
