#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <random>

namespace data::demo {

// Deterministic draws: std::mt19937's sequence is fixed by the standard, and
// the reductions below are our own, so every build gives the same data.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_gen(seed) {}
    int below(int n) { return n <= 1 ? 0 : int(m_gen() % std::uint32_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const QVector<T>& items) { return items.at(below(int(items.size()))); }

private:
    std::mt19937 m_gen;
};

// A code as the suite stores it: digits right-aligned with leading blanks in
// the code's width ("1" -> "   1"), any other text as it is.
QString fixedCode(const QString& code, int width);
QString fixedCode(int number, int width = 4);

struct Rubro {
    QString id;           // fixed-width code
    QString descripcion;
    QString prefix;       // of the article codes
    QString trade;        // word of the providers' names
    QStringList brands;   // descriptions of the rubro's article types
};

struct Provider {
    QString codigo;       // account, "PR0001"
    QString razonSocial;
    QString cuit;
    QString domicilio;
    QString localidad;
    QString telefono;
    int rubro = 0;
};

struct Article {
    QString id;
    QString descripcion;
    QString codigoBarra;  // stored at the article code's width
    QString tipo;         // fixed-width type code
    QString rubro;        // fixed-width rubro code
    QString unidad;
    QString presentacion;
    QString proveedor;    // account; empty for articles bought from anyone
    QString codigoProveedor; // the supplier's code of the article, at the article code's width
    double precio = 0;
};

const QVector<Rubro>& rubros();
// Type code of brand `brand` of rubro `rubro` (three brands per rubro).
QString tipoCode(int rubro, int brand);

QVector<Provider> makeProviders(int count);
QVector<Article> makeArticles(int count, const QVector<Provider>& providers, Rng& rng);

} // namespace data::demo
