// The fill: each row of the statement copied into the list as the list
// shows it, with its stock colour and its check.
#include "lookups/Lib_FrmCons3.h"

#include "platform/controls/RowListView.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/ValueText.h"
#include "platform/win/Regional.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace lookups {

namespace {

// Room for the text of a number.
using EspacioNumero = std::array<char, 40>;

// A number that is not whole, given in ten-thousandths, in fixed form with
// the trailing zeros of its decimals dropped.
QByteArrayView textoDeDiezmilesimos(qint64 diezmilesimos, char separador, EspacioNumero& espacio)
{
    char* c = espacio.data();
    if (diezmilesimos < 0)
        *c++ = '-';
    const qint64 absoluto = std::abs(diezmilesimos);
    c = std::to_chars(c, espacio.data() + espacio.size(), absoluto / 10000).ptr;
    *c++ = separador;
    for (int resto = int(absoluto % 10000), unidad = 1000; resto != 0; resto %= unidad, unidad /= 10)
        *c++ = static_cast<char>('0' + resto / unidad);
    return QByteArrayView(espacio.data(), c);
}

// The usual number's text as ASCII without a QString: whole numbers as
// integers; the rest in the shortest fixed form that reads back the same
// number, when that form has at most fifteen significant digits (then it is
// the fifteen-digit form with its trailing zeros dropped); the regional
// decimal separator. A null view for any other number.
QByteArrayView textoRapidoDeDoble(double numero, EspacioNumero& espacio)
{
    char* const fin = espacio.data() + espacio.size();
    if (std::abs(numero) < 1e15 && std::trunc(numero) == numero)
        return QByteArrayView(espacio.data(), std::to_chars(espacio.data(), fin, static_cast<qint64>(numero)).ptr);
    const QChar separador = win::regional().decimalSeparator;
    if (!(std::abs(numero) >= 1e-4 && std::abs(numero) < 1e15) || separador.unicode() >= 0x80)
        return {};
    // An amount of up to four decimals, as most numbers of a list are: when
    // its ten-thousandths read back as the number, they are its shortest form.
    if (std::abs(numero) < 1e9) {
        const double diezmilesimos = std::nearbyint(numero * 10000);
        if (diezmilesimos / 10000 == numero)
            return textoDeDiezmilesimos(static_cast<qint64>(diezmilesimos), static_cast<char>(separador.unicode()),
                                        espacio);
    }
    const std::to_chars_result r = std::to_chars(espacio.data(), fin, numero, std::chars_format::fixed);
    int significativas = 0;
    for (char* c = espacio.data(); c != r.ptr; ++c) {
        if (*c == '.')
            *c = static_cast<char>(separador.unicode());
        else if (*c >= '0' && *c <= '9' && (significativas > 0 || *c != '0'))
            ++significativas;
    }
    return significativas <= 15 ? QByteArrayView(espacio.data(), r.ptr) : QByteArrayView();
}

QByteArrayView textoDeEntero(qint64 numero, EspacioNumero& espacio)
{
    return QByteArrayView(espacio.data(), std::to_chars(espacio.data(), espacio.data() + espacio.size(), numero).ptr);
}

// The same for a value; a null view for any value that is not a number.
QByteArrayView textoRapidoDeNumero(const QVariant& valor, EspacioNumero& espacio)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return textoDeEntero(valor.toLongLong(), espacio);
    case QMetaType::Double:
    case QMetaType::Float:
        return textoRapidoDeDoble(valor.toDouble(), espacio);
    default:
        return {};
    }
}

// The same for a number as the recordset keeps it, without a QVariant.
QByteArrayView textoRapidoDeCelda(const ado::ResultRows::CellValue& celda, EspacioNumero& espacio)
{
    switch (celda.kind) {
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
        return textoDeEntero(celda.integer, espacio);
    case ado::ResultRows::Kind::Double:
        return textoRapidoDeDoble(celda.real, espacio);
    default:
        return {};
    }
}

// A field's value as the list shows it (vb::TextForm::List), usual numbers
// without a QString.
QString textoDeValor(const QVariant& valor)
{
    EspacioNumero espacio;
    const QByteArrayView rapido = textoRapidoDeNumero(valor, espacio);
    if (!rapido.isNull())
        return QString::fromLatin1(rapido);
    return vb::ValueText(valor, vb::TextForm::List);
}

// Where a field's text is while its row is read: texts stay in the
// recordset, numbers and other values are written here.
struct TextoLeido {
    EspacioNumero numero;
    EspacioNumero codigo;   // a digit code right-aligned
    QByteArray otro;
};

// A field's text as the list shows it, as UTF-8, made without a QString for
// texts and usual numbers, and without a QVariant for numbers.
QByteArrayView textoDeCampo(const ado::Field& campo, TextoLeido& espacio)
{
    const QByteArrayView utf8 = campo.Utf8();
    if (!utf8.isNull())
        return utf8;
    const QByteArrayView rapido = textoRapidoDeCelda(campo.Cell(), espacio.numero);
    if (!rapido.isNull())
        return rapido;
    espacio.otro = textoDeValor(campo.Value()).toUtf8();
    return espacio.otro;
}

// A field's amount in ten-thousandths, as Util.ValorMoneda keeps it:
// numbers as they come, texts in the regional reading.
qint64 importeDe(const ado::Field& campo)
{
    if (const std::optional<double> numero = campo.Number())
        return static_cast<qint64>(std::nearbyint(*numero * 10000));
    return startup::gUtil().ValorMoneda(startup::gUtil().ValorCampo(campo.Value())).scaled();
}

// A cell's UTF-8 without the blanks around it, as the classic Trim.
QByteArrayView sinBlancos(QByteArrayView texto)
{
    const QUtf8StringView recortado = vb::TrimView(QUtf8StringView(texto));
    return QByteArrayView(recortado.data(), recortado.size());
}

// Util.FormateaCodigo without a width over a cell's UTF-8: a code of digits
// with blanks around it is trimmed and right-aligned in four places (written
// in `espacio`); any other text is kept as it is.
QByteArrayView codigoDeCelda(QByteArrayView texto, EspacioNumero& espacio)
{
    constexpr qsizetype kAncho = 4;
    const QByteArrayView codigo = sinBlancos(texto);
    if (codigo.isEmpty() || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return texto;
    if (codigo.size() >= kAncho)
        return codigo;
    const qsizetype blancos = kAncho - codigo.size();
    std::fill_n(espacio.data(), blancos, ' ');
    std::copy(codigo.begin(), codigo.end(), espacio.data() + blancos);
    return QByteArrayView(espacio.data(), kAncho);
}

bool colorEnBlanco(const QVariant& color)
{
    return color.isNull() || vb::Trim(color.toString()).isEmpty();
}

} // namespace

// The stock colours as numbers, read once per load; NoColor for a blank one.
Lib_FrmCons3::ColoresStock Lib_FrmCons3::coloresDeStock() const
{
    auto numero = [](const QVariant& color) {
        return colorEnBlanco(color) ? controls::RowListModel::NoColor
                                    : static_cast<long>(startup::gUtil().ValorDoble(color));
    };
    return {numero(StkNivel1), numero(StkNivel2), numero(StkNivel3), numero(StkNivel4)};
}

long Lib_FrmCons3::colorDeFila(const ColoresStock& colores, const std::vector<ado::Field>& campos, int campoPunto,
                               int campoStock) const
{
    if (campoPunto < 0 || campoStock < 0)
        return controls::RowListModel::NoColor;
    const qint64 punto = importeDe(campos[campoPunto]);
    const qint64 stock = importeDe(campos[campoStock]);
    const qint64 cero = 0;
    if (punto == cero && stock > cero)
        return colores.nivel1;
    if (punto > cero && stock > punto)
        return colores.nivel2;
    if (punto > cero && stock < punto)
        return colores.nivel3;
    return colores.nivel4;
}

bool Lib_FrmCons3::marcadaAlCargar(const std::vector<ado::Field>& campos, int campoDevuelto) const
{
    if (!CheckBoxes || campoDevuelto < 0 || ValoresDefault.isEmpty())
        return false;
    const QVariant valor = campos[campoDevuelto].Value();
    return !valor.isNull() && ValoresDefault.contains(vb::Trim(textoDeValor(valor)), Qt::CaseInsensitive);
}

void Lib_FrmCons3::Leer(long, int)
{
    if (m_rs.BOF() && m_rs.Eof())
        return;
    const ado::Fields campos = m_rs.fields();
    const int total = campos.Count();
    const int campoPunto = campos.indexOf(QStringLiteral("PUNTOPEDIDO"));
    const int campoStock = campos.indexOf(QStringLiteral("Stock"));
    const int campoDevuelto = campos.indexOf(CampoDevuelto);
    const bool colorea = m_esArticulos && vb::SameText(vb::Trim(MuestraStock), u"SI");
    const ColoresStock colores = coloresDeStock();
    controls::RowListModel& filas = ListView1->rows();
    // A field reads the current row: found once for every row.
    std::vector<ado::Field> lista;
    lista.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        lista.push_back(campos.Item(i));
    std::vector<TextoLeido> espacios(total);
    std::vector<QByteArrayView> textos(total);
    filas.beginFill(m_rs.RecordCount());
    // A row that fails is asked about as a whole: Retry reads it again,
    // Ignore goes on with the next one, anything else stops the reading.
    // Built once: the steps run for every row.
    const std::vector<vb::Step> fila{
        [&] {
            for (int i = 0; i < total; ++i)
                textos[i] = textoDeCampo(lista[i], espacios[i]);
            const int fila = filas.appendRow();
            filas.setCellUtf8(fila, 0, sinBlancos(textos[0]));
            filas.setChecked(fila, marcadaAlCargar(lista, campoDevuelto));
            for (int i = 1; i < total; ++i)
                filas.setCellUtf8(fila, i, codigoDeCelda(textos[i], espacios[i].codigo));
            if (colorea) {
                const long color = colorDeFila(colores, lista, campoPunto, campoStock);
                if (color != controls::RowListModel::NoColor)
                    filas.setRowStyle(fila, color, true);
            }
        },
        [&] { m_rs.MoveNext(); },
    };
    vb::StepRunner runner(vb::OnError::Report, [](const vb::VbError& error) {
        return startup::AvisoError(error, std::nullopt, QStringLiteral("FORM_LOAD"));
    });
    while (!m_rs.Eof()) {
        if (!runner.run(fila))
            break;
    }
    filas.endFill();
}

} // namespace lookups
