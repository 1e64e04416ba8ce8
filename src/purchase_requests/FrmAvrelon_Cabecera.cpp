// The quote request header: number, cost centre and provider, their checks
// and the reset to a new quote number.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/TipoCotizacion.h"

#include "lookups/BuscaCuenta.h"
#include "lookups/Def_QConsulta.h"
#include "lookups/Lib_ClsCons3.h"
#include "lookups/SubConsultaLike.h"
#include "numbering/NumberingText.h"
#include "numbering/ast.h"
#include "startup/Cfg.h"
#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/dravont2/Controles.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/controls/KeyCodes.h"
#include "platform/ui/Colors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace purchase_requests {

namespace {

const QString kSinNombre = QStringLiteral("...");

// The focus colours paint an enabled field only: a disabled one keeps the
// style's disabled look.
void pintaCampo(CampoTexto* campo, const QColor& fondo, const QColor& letra)
{
    QPalette colores = campo->palette();
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        colores.setColor(grupo, QPalette::Base, fondo);
        colores.setColor(grupo, QPalette::Text, letra);
    }
    campo->setPalette(colores);
}

// A numeric text with leading zeros up to the pattern's digits; any other
// text as it stands.
QString conCeros(const QString& valor, const QString& patron)
{
    bool numero = false;
    const double n = valor.toDouble(&numero);
    return numero ? vb::Format(n, patron) : valor;
}

// The lookup list of the table code, with no list of returned columns.
QString consultaDelServicio(const QString& tabla, const QString& campoDevuelto, const QString& condicion)
{
    lookups::Lib_ClsCons3& consulta = lookups::gConsulta();
    // A look-up that shows no list (one not configured) chooses nothing,
    // rather than handing back the choice of the look-up before it.
    consulta.ValorDevuelto.clear();
    consulta.CampoDevuelto = campoDevuelto;
    lookups::ArgumentosConsulta argumentos;
    argumentos.CmpsDevueltos = std::nullopt;
    argumentos.Where = condicion;
    consulta.ConsultaSearch(tabla, argumentos);
    return consulta.ValorDevuelto.toString();
}

FrmAvrelon::ConsultaTabla& consultaTabla()
{
    static FrmAvrelon::ConsultaTabla consulta = consultaDelServicio;
    return consulta;
}

// Hands the header fields' events to the window's handlers.
class EventosCampos : public QObject {
public:
    explicit EventosCampos(FrmAvrelon* ventana) : QObject(ventana), m_ventana(ventana) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* campo = qobject_cast<CampoTexto*>(watched);
        if (!campo)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_ventana->TxtFields_GotFocus(campo->Index);
            return false;
        case QEvent::FocusOut:
            return saleDelCampo(campo, static_cast<QFocusEvent*>(event)->reason());
        case QEvent::KeyPress:
            return tecla(campo, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress: {
            auto* raton = static_cast<QMouseEvent*>(event);
            const int boton = raton->button() == Qt::RightButton ? 2 : raton->button() == Qt::MiddleButton ? 4 : 1;
            m_ventana->TxtFields_MouseDown(campo->Index, boton, controls::vbShiftState(raton->modifiers()),
                                           raton->position().x(), raton->position().y());
            return boton == 2;
        }
        default:
            return false;
        }
    }

private:
    // Checked only when the focus moves inside the window: not when the
    // window itself loses the activation (a message box, another program).
    bool saleDelCampo(CampoTexto* campo, Qt::FocusReason motivo)
    {
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            bool cancelar = false;
            m_ventana->TxtFields_Validate(campo->Index, cancelar);
        }
        m_ventana->TxtFields_LostFocus(campo->Index);
        return false;
    }

    bool tecla(CampoTexto* campo, QKeyEvent* evento)
    {
        int codigo = controls::vbKeyCode(*evento);
        if (codigo == controls::vbkey::Return) {
            m_ventana->TxtFields_KeyDown(campo->Index, codigo, controls::vbShiftState(evento->modifiers()));
            return true;
        }
        const QString texto = evento->text();
        if (texto.size() != 1 || !texto.at(0).isPrint())
            return false;
        int ascii = texto.at(0).unicode();
        m_ventana->TxtFields_KeyPress(campo->Index, ascii);
        if (ascii == texto.at(0).unicode())
            return false;
        if (ascii != 0)
            campo->insert(QString(QChar(static_cast<char16_t>(ascii))));
        return true;
    }

    FrmAvrelon* m_ventana;
};

} // namespace

FrmAvrelon::ConsultaTabla FrmAvrelon::setConsultaTabla(ConsultaTabla consulta)
{
    return std::exchange(consultaTabla(), consulta ? std::move(consulta) : ConsultaTabla(consultaDelServicio));
}

void FrmAvrelon::conectaCampos()
{
    mEventosCampos = new EventosCampos(this);
    for (CampoTexto* t : TxtFields) {
        t->installEventFilter(mEventosCampos);
        // The right button opens the look-up, not the edit menu.
        t->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

CampoTexto* FrmAvrelon::campo(const char* dataField) const
{
    return TxtFields[IndiceCampo(QString::fromLatin1(dataField))];
}

int FrmAvrelon::IndiceCampo(const QString& campo) const
{
    return dravont2::Controles().IndiceCampo(campo, QList<QWidget*>(TxtFields.begin(), TxtFields.end()));
}

// The book is advanced after the save's commit, and that can fail: the
// number it proposes may already be stored. The proposal moves past the
// quotes stored from it on, never past the book's last number.
void FrmAvrelon::NuevoNumeroCotizacion()
{
    QString sucursal;
    QString numero;
    QString letra;
    short modifica = 0;
    mPropuestaNumero = numbering::Obtener_Nro_Comprobante(kTipoCotizacion, sucursal, numero, letra, modifica,
                                                          true, QString(), QString(), QStringLiteral("C_MV_CPTE"));
    // Only a proposal that stood is a number the quote can be saved under.
    if (mPropuestaNumero != numbering::ResultadoPropuesta::Propuesto)
        numero.clear();
    TxtFields[IndiceCampo(QStringLiteral("SUCURSAL"))]->setText(sucursal);
    TxtFields[IndiceCampo(QStringLiteral("NUMERO"))]->setText(numero);
    TxtFields[IndiceCampo(QStringLiteral("LETRA"))]->setText(letra);
}

void FrmAvrelon::LimpiaCotizacion()
{
    NuevoNumeroCotizacion();
    vaciaCabecera();
}

// The header and the buttons of a new quote, its number aside.
void FrmAvrelon::vaciaCabecera()
{
    lblCCosto->setText(kSinNombre);
    lblProv->setText(kSinNombre);
    for (const char* campo : {"cuenta", "ccosto"}) {
        CampoTexto* t = TxtFields[IndiceCampo(QString::fromLatin1(campo))];
        t->clear();
        t->setEnabled(true);
    }
    LvwArt->setEnabled(true);
    mCotizacionCargada.clear();
    mCuentaMarcada.clear();
    SSTab1->setTabEnabled(0, true);
    cmdAnular->setEnabled(false);
    cmdOC->setEnabled(false);
    Fenlow1->setBoton6(false);
}

bool FrmAvrelon::Datosvalidos()
{
    mValidandoTodo = true;
    mErrorValidacion = false;
    // A failing field takes the focus: the field it leaves must not be
    // checked from inside, which would clear the failure.
    const bool anidada = std::exchange(mValidandoCampo, true);
    for (CampoTexto* campo : TxtFields) {
        CampoValida(campo);
        if (mErrorValidacion)
            break;
    }
    mValidandoCampo = anidada;
    mValidandoTodo = false;
    return !mErrorValidacion;
}

struct FrmAvrelon::ValidacionCampo {
    CampoTexto* campo;
    QString valor;
    QString columna;
    ado::Recordset rs;
    std::unique_ptr<ado::Recordset> rsCuenta;
    bool hallado = false;

    bool es(QStringView nombre) const { return vb::SameText(columna, nombre); }
};

void FrmAvrelon::CampoValida(CampoTexto* campo)
{
    ValidacionCampo v{campo};
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("CAMPO_VALIDA")); })
        .run({
            [&] { iniciaValidacion(v); },
            [&] { exigeProveedor(v); },
            [&] { buscaCuentaTipeada(v); },
            [&] { validaProveedor(v); },
            [&] { marcaDelProveedor(v); },
            [&] { validaCentroCosto(v); },
            [&] { completaConCeros(v); },
            [&] { cierraLectura(v); },
        });
}

// A read that failed has had its box: the field fails without a word of its
// own and the check ends there.
bool FrmAvrelon::leida(db::Lectura lectura)
{
    if (lectura == db::Lectura::Fallida) {
        mErrorValidacion = true;
        mLecturaFallida = true;
        throw numbering::LecturaFallida();
    }
    return lectura == db::Lectura::ConFilas;
}

void FrmAvrelon::iniciaValidacion(ValidacionCampo& v)
{
    mErrorValidacion = false;
    mLecturaFallida = false;
    v.valor = vb::Trim(v.campo->text());
    v.columna = vb::Trim(v.campo->DataField());
}

void FrmAvrelon::exigeProveedor(ValidacionCampo& v)
{
    if (v.es(u"CUENTA") && v.valor.isEmpty())
        fallaCampo(v.campo, QStringLiteral("Debe informar el proveedor"));
}

void FrmAvrelon::buscaCuentaTipeada(ValidacionCampo& v)
{
    if (!v.es(u"CUENTA") || v.valor.isEmpty())
        return;
    bool porCodigoOpcional = false;
    if (leida(lookups::BuscaCuenta(v.valor, v.rsCuenta, true, porCodigoOpcional)))
        v.campo->setText(v.valor);
}

void FrmAvrelon::validaProveedor(ValidacionCampo& v)
{
    if (!v.es(u"CUENTA") || v.valor.isEmpty())
        return;
    const QString condicion = QStringLiteral("CODIGO = ") + db::Literal(v.valor)
        + QStringLiteral(" AND TIPOVISTA = 'PR'");
    v.hallado = leida(startup::gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), v.valor, QStringLiteral("CODIGO"),
                                                   &v.rs, 8, condicion, true));
    lblProv->setText(v.hallado ? startup::gUtil().ValorCampo(v.rs[QStringLiteral("Descripcion")]).toString()
                               : kSinNombre);
    if (!v.hallado)
        fallaCampo(v.campo, QStringLiteral("El Proveedor Informado no Existe!!!"));
}

// Passing through the field without changing the provider keeps the ticks
// set by hand.
void FrmAvrelon::marcaDelProveedor(const ValidacionCampo& v)
{
    if (v.es(u"CUENTA") && v.hallado && !mValidandoTodo && !vb::SameText(v.valor, mCuentaMarcada))
        MarcaArticulosDelProveedor(v.valor);
}

void FrmAvrelon::validaCentroCosto(ValidacionCampo& v)
{
    if (!v.es(u"CCOSTO") || v.valor.isEmpty())
        return;
    v.hallado = leida(startup::gDB().ExisteEnTabla(QStringLiteral("TA_CCOSTO"), v.valor, QStringLiteral("CODIGO"),
                                                   &v.rs, 8, QString(), true));
    lblCCosto->setText(v.hallado ? startup::gUtil().ValorCampo(v.rs[QStringLiteral("Descripcion")]).toString()
                                 : kSinNombre);
    if (!v.hallado)
        fallaCampo(v.campo, QStringLiteral("El Centro de costo Informado no Existe!!!"));
}

void FrmAvrelon::completaConCeros(const ValidacionCampo& v)
{
    if (v.es(u"SUCURSAL") && !v.valor.isEmpty())
        v.campo->setText(conCeros(v.valor, QStringLiteral("0000")));
    else if (v.es(u"NUMERO") && !v.valor.isEmpty())
        v.campo->setText(conCeros(v.valor, QStringLiteral("00000000")));
}

void FrmAvrelon::cierraLectura(ValidacionCampo& v)
{
    if (v.rs.State() != ado::adStateClosed)
        startup::gDB().CierraRecordset(v.rs);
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
    // The cost centre and the provider hand back CODIGO.
    const QString tag = mCampoActivo->Tag();
    QString tabla;
    QString condicion;
    if (vb::SameText(tag, u"CCOSTOS")) {
        tabla = QStringLiteral("TA_CCOSTO");
    } else if (vb::SameText(tag, u"MA_CUENTAS")) {
        tabla = QStringLiteral("MA_CUENTAS");
        condicion = QStringLiteral(" TIPOVISTA= 'PR'");
    }
    CampoTexto* consultado = mCampoActivo;
    if (!tabla.isEmpty()) {
        // A list closed without a choice, or one that could not be shown,
        // answers nothing: the field keeps what it had.
        const QString elegido = vb::Trim(consultaTabla()(tabla, QStringLiteral("CODIGO"), condicion));
        if (elegido.isEmpty())
            return;
        consultado->setText(elegido);
        aceptaCampo(consultado);
        return;
    }
    if (vb::SameText(tag, u"PR_COMPROBANTES")) {
        consultaCotizacion();
        return;
    }
    if (vb::SameText(tag, u"CONSLOTES") || vb::SameText(tag, u"COMPROBANTES"))
        return;
    const QString elegido = vb::Trim(eleccionConsulta(consultado, tag));
    if (elegido.isEmpty())
        return;
    const bool esFecha = vb::SameText(tag, u"FECHA") || vb::SameText(tag, u"FECHACOMPROMETIDO");
    consultado->setText(esFecha ? numbering::gFechaCalendario : elegido);
    aceptaCampo(consultado);
}

// What the look-up of a field's code hands back: a date from the calendar,
// an article found by part of its text, or the lookup by table code.
QString FrmAvrelon::eleccionConsulta(CampoTexto* consultado, const QString& tag)
{
    if (vb::SameText(tag, u"FECHA")) {
        startup::gUtil().PideFecha(numbering::gFechaCalendario);
        return numbering::gFechaCalendario;
    }
    if (!vb::SameText(tag, u"V_MA_ARTICULOS"))
        return lookups::ConsultaDeCampo(consultado->Tag());
    lookups::gConsulta().CampoDevuelto = QStringLiteral("IDARTICULO");
    QString articulos = QStringLiteral("V_MA_ARTICULOS");
    QString texto = consultado->text();
    QString elegido, sucursal, otro, cliente;
    const bool porCodigo = vb::Trim(startup::Cfg(QStringLiteral("ConsultaPorCodigo"))) == QLatin1String("SI");
    lookups::SubConsultaLike(articulos, texto, elegido, 0, porCodigo, QString(), sucursal, otro, cliente);
    return elegido;
}

// A saved quote request chosen in the voucher query becomes the header's
// number, whose letter is then checked as if typed. A query closed without a
// choice leaves the number as it was.
void FrmAvrelon::consultaCotizacion()
{
    QString numero;
    QString complemento = QStringLiteral("0");
    QString proveedor;
    cmnCptes().ConsultaComprobante(kTipoCotizacion, numero, QString(), &complemento, &proveedor);
    if (vb::Trim(numero).isEmpty())
        return;
    campo("SUCURSAL")->setText(numero.mid(0, 4));
    campo("NUMERO")->setText(numero.mid(4, 8));
    campo("LETRA")->setText(numero.mid(12, 1));
    CampoValida(campo("LETRA"));
}

void FrmAvrelon::aceptaCampo(CampoTexto* campo)
{
    int tecla = controls::vbkey::Return;
    TxtFields_KeyDown(campo->Index, tecla, 0);
}

// ---- field events ----------------------------------------------------------------

void FrmAvrelon::TxtFields_GotFocus(int Index)
{
    CampoTexto* campo = TxtFields[Index];
    campo->setProperty("CausesValidation", true);
    Fenlow1->setBoton5(!campo->Tag().isEmpty());
    mCampoActivo = campo;
    pintaCampo(campo, ui::colorFromBgr(startup::gCFondo), ui::colorFromBgr(startup::gCLetra));
    campo->selectAll();
}

void FrmAvrelon::TxtFields_LostFocus(int Index)
{
    pintaCampo(TxtFields[Index], Qt::white, Qt::black);
}

void FrmAvrelon::TxtFields_KeyDown(int Index, int& KeyCode, int /*Shift*/)
{
    dravont2::Controles controles;
    if (!controles.EsTeclaAceptar(KeyCode))
        return;
    CampoTexto* campo = TxtFields[Index];
    validaUnaVez(campo);
    campo->setProperty("CausesValidation", false);
    if (!mErrorValidacion)
        controles.PasaFoco(KeyCode);
}

void FrmAvrelon::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    CampoTexto* campo = TxtFields[Index];
    if (!vb::SameText(vb::Trim(campo->DataField()).left(3), u"OBS"))
        dravont2::Controles().FiltraTecla(campo, KeyAscii);
}

void FrmAvrelon::TxtFields_MouseDown(int Index, int Button, int, int, int)
{
    mCampoActivo = TxtFields[Index];
    if (Button == 2)
        CmdConsultar();
}

void FrmAvrelon::TxtFields_Validate(int Index, bool& /*Cancel*/)
{
    CampoTexto* campo = TxtFields[Index];
    if (campo->property("CausesValidation").toBool())
        validaUnaVez(campo);
}

// A check is never started from inside another: its message box takes the
// focus, which must not check the field a second time.
void FrmAvrelon::validaUnaVez(CampoTexto* campo)
{
    if (mValidandoCampo)
        return;
    mValidandoCampo = true;
    CampoValida(campo);
    mValidandoCampo = false;
}

} // namespace purchase_requests
