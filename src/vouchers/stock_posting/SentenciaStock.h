#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace vouchers::stock {

// A statement the posting writes, put together from SQL and literals (those
// of LiteralesStock and NULL). As text it holds the literals, as SqlTemp
// carries them; prepared, it holds a "?" marker for each literal and keeps
// the literal's value: the text of a quoted literal, a whole number as a
// number, any other number as its text, which the column's numeric affinity
// reads exactly as the engine reads the literal. Both forms store the same.
class SentenciaStock {
public:
    // A value of an insert: a literal, or a text that goes in as its literal
    // (Texto) would, without writing the literal when it is bound.
    struct Valor {
        QString valor;
        bool esTexto = false;
    };

    explicit SentenciaStock(bool preparada = false);

    // "INSERT INTO <tabla>(<columns>) VALUES (<values>)"; `tabla` carries
    // whatever blank goes before the parenthesis.
    static SentenciaStock insert(bool preparada, const QString& tabla, const QStringList& columnas,
                                 const std::vector<Valor>& valores);

    SentenciaStock& sql(const QString& texto);
    SentenciaStock& literal(const QString& literal);
    // A text value: its literal Texto(valor), or bound as it stands.
    SentenciaStock& texto(const QString& valor);
    // A number's literal Numero(valor); a whole one is bound as that number.
    SentenciaStock& numero(vb::Currency valor);
    // Another statement's text and values after this one's, in the same mode.
    SentenciaStock& agrega(const SentenciaStock& otra);

    // The same insert written column by column into a statement kept from
    // row to row, which keeps its room: `tabla` and the column names are
    // string literals. A prepared one writes its text only when asked.
    void abreInsert(bool preparada, const char* tabla);
    // Empty again, its room kept.
    void vacia();
    void columna(const char* nombre, const QString& literal);
    void columnaTexto(const char* nombre, const QString& valor);
    void columnaNula(const char* nombre);
    // A number written in plain decimals (vb::plainDecimal).
    void columnaDecimal(const char* nombre, double valor);
    void columnaNumero(const char* nombre, vb::Currency valor);
    void cierraInsert();

    bool preparada() const { return m_preparada; }
    bool isEmpty() const { return m_texto.isEmpty() && !m_cerrada; }
    // The text with its literals, or with markers when prepared.
    const QString& texto() const;
    const QVariantList& valores() const { return m_valores; }

private:
    void textoDeForma() const;
    bool esLaFormaPreparada() const;

    bool m_preparada;
    mutable QString m_texto;
    QVariantList m_valores;
    std::vector<const char*> m_forma;
    // The text of the last prepared insert and its table and columns: the
    // rows of one shape have the same text, written again only when the
    // columns change.
    mutable QString m_textoPreparado;
    mutable std::vector<std::string> m_formaPreparada;
    // The literals of an insert written as text, until it is closed.
    QString m_literales;
    bool m_cerrada = false;
};

} // namespace vouchers::stock
