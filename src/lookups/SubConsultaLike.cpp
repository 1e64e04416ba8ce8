#include "lookups/SubConsultaLike.h"

#include "lookups/ArmaCamposMascara.h"
#include "lookups/ConsultaLike.h"
#include "lookups/CreaMascarasTropa.h"
#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"
#include "lookups/SentenciaConsulta.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "startup/AjustesCargados.h"
#include "startup/Cfg.h"
#include "startup/ErrorRoutine.h"

#include <optional>

namespace lookups {

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

// The recipient's parts, asked of the list as columns of their own.
const QStringList kPartesDestinatario{QStringLiteral("Cliente"), QStringLiteral("Codigo"), QStringLiteral("Sucursal")};

bool si(const QString& valor)
{
    return vb::SameText(vb::Trim(valor), u"SI");
}

// The settings and masks the LIKE lookups go by; nothing when a setting
// could not be read (its box has been shown).
std::optional<EntornoLike> entorno()
{
    const std::optional<QString> imagen = startup::CfgLeida(QStringLiteral("ConsultaArticuloConImagen"));
    const std::optional<QString> top = imagen ? startup::CfgLeida(QStringLiteral("TopConsArt")) : std::nullopt;
    const std::optional<QString> like = top ? startup::CfgLeida(QStringLiteral("UsaConsultaLIKE")) : std::nullopt;
    if (!like)
        return std::nullopt;
    EntornoLike e;
    e.conImagen = si(*imagen);
    e.filas = FilasConsulta(*top);
    e.usaConsultaLike = si(*like);
    e.exigeClave = startup::gExigeClaveConsultaLikeArticulos;
    e.tituloClientes = startup::gTituloClientes;
    e.tituloProveedores = startup::gTituloProveedores;
    const QString ruta = gConsulta().gRutaMascaraConsultas;
    e.hayMascaras = ExisteArchivoConsulta(ruta);
    e.condicionMascara = [ruta](const QString& tabla, QString& condicion) {
        MascaraConsulta mascara;
        const bool hallada = BuscaMascara(ruta, tabla, mascara);
        condicion = hallada ? mascara.condicionLimpia() : QString();
        return hallada;
    };
    e.camposMascara = ArmaCamposMascara;
    e.creaMascarasTropa = CreaMascarasTropa;
    return e;
}

// Where the search stops before any lookup: the article refusal or a
// table without custom columns (the clients' "*" lookup is then shown,
// its choice not handed back).
void avisa(const ConsultaLike& consulta)
{
    if (consulta.tipo == ConsultaLike::Tipo::SinClave) {
        ui::prompter().MsgBox(QStringLiteral("Atención, por la gran cantidad de Artículos existentes al consultar se debe "
                                             "ingresar al menos parte de la clave..."),
                              ui::style::vbOKOnly + ui::style::vbQuestion, kAviso);
        return;
    }
    ui::prompter().MsgBox(consulta.aviso, ui::style::vbOKOnly + ui::style::vbCritical, kAviso);
    if (!consulta.sentenciaAviso.isEmpty()) {
        ArgumentosConsulta argumentos;
        argumentos.CmpsDevueltos.reset();
        gConsulta().ConsultaSearch(consulta.sentenciaAviso, argumentos);
    }
}

// The service's own list of returned columns goes by reference: the
// search leaves it as it leaves its argument.
void busca(const ConsultaLike& consulta)
{
    Lib_ClsCons3& servicio = gConsulta();
    servicio.CampoDevuelto = consulta.campoDevuelto;
    ArgumentosConsulta argumentos;
    argumentos.CmpsDevueltos.reset();
    if (consulta.cmpsDelServicio)
        argumentos.CmpsDevueltos = servicio.CmpsDevueltos;
    if (consulta.destinatarios)
        argumentos.CmpsDevueltos = argumentos.CmpsDevueltos.value_or(QStringList()) + kPartesDestinatario;
    servicio.ConsultaSearch(consulta.sentencia, argumentos);
    if (consulta.cmpsDelServicio)
        servicio.CmpsDevueltos = argumentos.CmpsDevueltos;
}

// The recipient's parts are the last values of the chosen row; they are
// taken out, so the caller's Valores hold only the columns it asked for.
void parteDestinatario(QString& Devuelto, QString& Sucursal, QString& Otro, QString& Cliente)
{
    std::optional<QStringList>& valores = gConsulta().Valores;
    if (vb::Trim(gConsulta().ValorDevuelto.toString()).isEmpty() || !valores
        || valores->size() < kPartesDestinatario.size())
        return;
    const qsizetype desde = valores->size() - kPartesDestinatario.size();
    Cliente = vb::Trim(valores->at(desde));
    Devuelto = vb::Trim(valores->at(desde + 1));
    Sucursal = vb::Trim(valores->at(desde + 2));
    Otro.clear();
    valores->erase(valores->begin() + desde, valores->end());
}

} // namespace

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Devuelto, int, bool PorCodigo,
                     const QString& Condicion, QString& SucursalDestinatario, QString& Otro,
                     QString& ClienteDestinatario)
{
    const QString original = Tabla;
    const QString textoOriginal = Texto;
    ConsultaLike consulta;
    // A statement that could not be made (its error ignored, or a setting it
    // needs that could not be read) is never run.
    bool armada = false;
    const auto busqueda = [&] { return armada && consulta.tipo == ConsultaLike::Tipo::Busqueda; };
    vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) {
        return startup::AvisoError(e, std::nullopt, QStringLiteral("SubConsultaLike"));
    }).run({
        [&] {
            Tabla = original;
            Texto = textoOriginal;
            const std::optional<EntornoLike> e = entorno();
            if (!e)
                return;
            consulta = ArmaConsultaLike(Tabla, Texto, Condicion, PorCodigo, *e);
            armada = true;
        },
        [&] {
            if (armada && !busqueda())
                avisa(consulta);
        },
        [&] {
            if (busqueda())
                busca(consulta);
        },
        [&] {
            // Nothing chosen (cancelled, or a list that could not be loaded)
            // leaves the caller's field as it was.
            const QString elegido = vb::Trim(gConsulta().ValorDevuelto.toString());
            if (!busqueda() || elegido.isEmpty())
                return;
            Devuelto = elegido;
            if (consulta.destinatarios)
                parteDestinatario(Devuelto, SucursalDestinatario, Otro, ClienteDestinatario);
        },
        [&] {
            if (busqueda())
                Tabla = original;
        },
    });
}

} // namespace lookups
