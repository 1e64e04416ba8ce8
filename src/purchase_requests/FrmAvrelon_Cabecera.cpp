// The quote request header: number, cost centre and provider, their checks
// and the reset to a new quote number.
#include "purchase_requests/FrmAvrelon.h"

#include "numbering/ast.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QLabel>
#include <QPushButton>

namespace purchase_requests {

namespace {

const QString kSinNombre = QStringLiteral("...");

QString comillas(const QString& texto)
{
    return QString(texto).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// A numeric text with leading zeros up to the pattern's digits; any other
// text as it stands.
QString conCeros(const QString& valor, const QString& patron)
{
    bool numero = false;
    const double n = valor.toDouble(&numero);
    return numero ? vb::Format(n, patron) : valor;
}

} // namespace

int FrmAvrelon::IndiceCampo(const QString& campo) const
{
    return dravont2::Controles().IndiceCampo(campo, QList<QWidget*>(TxtFields.begin(), TxtFields.end()));
}

void FrmAvrelon::NuevoNumeroCotizacion()
{
    QString sucursal;
    QString numero;
    QString letra;
    short modifica = 0;
    numbering::Obtener_Nro_Comprobante(QStringLiteral("SCOT"), sucursal, numero, letra, modifica, true, QString(),
                                       QString());
    TxtFields[IndiceCampo(QStringLiteral("SUCURSAL"))]->setText(sucursal);
    TxtFields[IndiceCampo(QStringLiteral("NUMERO"))]->setText(numero);
    TxtFields[IndiceCampo(QStringLiteral("LETRA"))]->setText(letra);
}

void FrmAvrelon::LimpiaCotizacion()
{
    NuevoNumeroCotizacion();
    lblCCosto->setText(kSinNombre);
    lblProv->setText(kSinNombre);
    for (const char* campo : {"cuenta", "ccosto"}) {
        CampoTexto* t = TxtFields[IndiceCampo(QString::fromLatin1(campo))];
        t->clear();
        t->setEnabled(true);
    }
    LvwArt->setEnabled(true);
    SSTab1->setTabEnabled(0, true);
    cmdAnular->setEnabled(false);
    cmdOC->setEnabled(false);
    Fenlow1->setBoton6(false);
}

bool FrmAvrelon::Datosvalidos()
{
    mValidandoTodo = true;
    mErrorValidacion = false;
    for (CampoTexto* campo : TxtFields) {
        CampoValida(campo);
        if (mErrorValidacion)
            break;
    }
    mValidandoTodo = false;
    return !mErrorValidacion;
}

void FrmAvrelon::CampoValida(CampoTexto* campo)
{
    QString valor;
    QString columna;
    db::DB_Dll& db = startup::gDB();
    ado::Recordset rs;
    bool hallado = false;
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("CAMPO_VALIDA")); })
        .run({
            [&] {
                mErrorValidacion = false;
                valor = vb::Trim(campo->text());
                columna = vb::Trim(campo->DataField()).toUpper();
            },
            [&] {
                if (columna == QLatin1String("CUENTA") && valor.isEmpty())
                    fallaCampo(campo, QStringLiteral("Debe informar el proveedor"));
            },
            [&] {
                if (columna != QLatin1String("CUENTA") || valor.isEmpty())
                    return;
                const QString condicion = QStringLiteral("CODIGO = '") + comillas(valor)
                    + QStringLiteral("' AND TIPOVISTA = 'PR'");
                hallado = db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGO"), &rs, 8,
                                           condicion, true);
                lblProv->setText(hallado ? startup::gUtil().ValorCampo(rs[QStringLiteral("Descripcion")]).toString()
                                         : kSinNombre);
                if (!hallado)
                    fallaCampo(campo, QStringLiteral("El Proveedor Informado no Existe!!!"));
            },
            [&] {
                if (columna != QLatin1String("CCOSTO") || valor.isEmpty())
                    return;
                hallado = db.ExisteEnTabla(QStringLiteral("TA_CCOSTO"), valor, QStringLiteral("CODIGO"), &rs, 8,
                                           QString(), true);
                lblCCosto->setText(hallado ? startup::gUtil().ValorCampo(rs[QStringLiteral("Descripcion")]).toString()
                                           : kSinNombre);
                if (!hallado)
                    fallaCampo(campo, QStringLiteral("El Centro de costo Informado no Existe!!!"));
            },
            [&] {
                if (columna == QLatin1String("SUCURSAL") && !valor.isEmpty())
                    campo->setText(conCeros(valor, QStringLiteral("0000")));
                else if (columna == QLatin1String("NUMERO") && !valor.isEmpty())
                    campo->setText(conCeros(valor, QStringLiteral("00000000")));
            },
            [&] {
                if (rs.State() != ado::adStateClosed)
                    db.CierraRecordset(rs);
            },
        });
}

void FrmAvrelon::fallaCampo(CampoTexto* campo, const QString& mensaje)
{
    mErrorValidacion = true;
    ui::prompter().MsgBox(mensaje, ui::style::vbCritical + ui::style::vbOKOnly, QStringLiteral("Aviso al operador..."));
    campo->setFocus();
}

void FrmAvrelon::CmdConsultar()
{
    // No look-up before a header field has had the focus, nor on a field
    // without a look-up code.
    if (!mCampoActivo || mCampoActivo->Tag().isEmpty())
        return;
}

} // namespace purchase_requests
