/*
 * Generates the demo's article catalog and providers from fixed tables and a seeded Rng. Each base
 * item of a rubro lists two sets of variants, and every pairing of them makes one description. The
 * list of pairings is shuffled once, and makeArticles walks it in order. When more articles are
 * asked for than there are pairings, it repeats the list with a "MOD. n" suffix. makeProviders
 * draws nothing: every field follows arithmetically from the provider's index. The same seed and
 * the same order of calls give the same data.
 */
#include "data/DemoCatalog.h"

#include <algorithm>

namespace data::demo {

namespace {

// One kind of article: its name, unit, presentations and two lists of
// variants whose combinations make the descriptions.
struct BaseItem {
    // An index into rubros(), 0 to 7, not the rubro's fixed-width code.
    int rubro;
    QString name;
    QString unit;
    QStringList presentations;
    // Each entry of first is paired with each entry of second, so the item makes first.size() ×
    // second.size() descriptions.
    QStringList first;
    QStringList second;
};

const QVector<BaseItem>& baseItems()
{
    // Built on first use and shared afterwards; the combinations store indexes into this vector
    // and into its lists.
    static const QVector<BaseItem> items = {
        {0, "TORNILLO AUTOPERFORANTE", "UN", {"CAJA X 100", "CAJA X 500"},
         {"8 X 1/2", "8 X 3/4", "10 X 1", "10 X 1 1/2", "12 X 2", "14 X 2 1/2"},
         {"PUNTA MECHA", "CABEZA HEXAGONAL", "CABEZA FIJADORA", "ZINCADO"}},
        {0, "BULÓN HEXAGONAL", "UN", {"BOLSA X 50", "CAJA X 100"},
         {"1/4 X 1", "5/16 X 1 1/2", "3/8 X 2", "1/2 X 3", "M8 X 40", "M10 X 60"},
         {"GALVANIZADO", "GRADO 5", "GRADO 8", "INOXIDABLE"}},
        {0, "LLAVE COMBINADA", "UN", {"UNIDAD"},
         {"8 MM", "10 MM", "13 MM", "17 MM", "19 MM", "22 MM", "24 MM"},
         {"CROMO VANADIO", "ACODADA", "CON CRIQUE"}},
        {0, "LLAVE FRANCESA", "UN", {"UNIDAD"}, {"6''", "8''", "10''", "12''", "15''"},
         {"MANGO AISLADO", "CROMADA", "PAVONADA"}},
        {0, "DISCO DE CORTE", "UN", {"CAJA X 10", "CAJA X 25"},
         {"115 X 1 MM", "115 X 1,6 MM", "180 X 1,6 MM", "230 X 2 MM"},
         {"PARA METAL", "PARA INOXIDABLE", "PARA PIEDRA"}},
        {0, "MECHA PARA METAL", "UN", {"BLISTER X 1", "ESTUCHE X 10"},
         {"2 MM", "3 MM", "4 MM", "5 MM", "6 MM", "8 MM", "10 MM", "12 MM"},
         {"ACERO RÁPIDO", "COBALTO", "TITANIO"}},
        {1, "CABLE UNIPOLAR", "MT", {"ROLLO X 100 M"},
         {"1 MM2", "1,5 MM2", "2,5 MM2", "4 MM2", "6 MM2", "10 MM2"},
         {"ROJO", "NEGRO", "CELESTE", "VERDE/AMARILLO", "MARRÓN", "BLANCO"}},
        {1, "LÁMPARA LED", "UN", {"CAJA X 10", "UNIDAD"}, {"7 W", "9 W", "12 W", "15 W", "20 W"},
         {"LUZ FRÍA E27", "LUZ CÁLIDA E27", "LUZ NEUTRA E27", "TUBO T8"}},
        {1, "INTERRUPTOR TERMOMAGNÉTICO", "UN", {"UNIDAD"},
         {"1X10 A", "1X16 A", "1X20 A", "2X25 A", "2X32 A", "3X40 A", "4X63 A"},
         {"CURVA C", "CURVA B", "CURVA D"}},
        {1, "TOMACORRIENTE", "UN", {"UNIDAD", "CAJA X 10"}, {"10 A", "20 A", "DOBLE 10 A"},
         {"EMBUTIR BLANCO", "EXTERIOR IP44", "INDUSTRIAL 3P+T"}},
        {2, "PAPEL OBRA", "RES", {"RESMA X 500"},
         {"A4 75 GR", "A4 80 GR", "OFICIO 75 GR", "OFICIO 80 GR", "CARTA 75 GR"},
         {"BLANCO", "ECOLÓGICO", "COLOR PASTEL"}},
        {2, "BIROME", "UN", {"CAJA X 50", "CAJA X 12"}, {"TRAZO FINO", "TRAZO MEDIO", "RETRÁCTIL"},
         {"AZUL", "NEGRA", "ROJA", "VERDE"}},
        {2, "CARPETA", "UN", {"UNIDAD", "PAQUETE X 10"}, {"A4", "OFICIO", "CARTA"},
         {"3 ANILLOS", "COLGANTE", "CON ELÁSTICO", "BIBLIORATO LOMO ANCHO"}},
        {2, "CUADERNO", "UN", {"UNIDAD", "PAQUETE X 5"}, {"48 HOJAS", "84 HOJAS", "100 HOJAS", "200 HOJAS"},
         {"RAYADO", "CUADRICULADO", "ESPIRAL RAYADO"}},
        {3, "DETERGENTE", "LT", {"BIDÓN 5 L", "BOTELLA 1 L"},
         {"CONCENTRADO", "BIODEGRADABLE", "NEUTRO", "INDUSTRIAL"}, {"LIMÓN", "SIN AROMA", "MULTIUSO"}},
        {3, "LAVANDINA", "LT", {"BIDÓN 5 L", "BOTELLA 2 L"}, {"CONCENTRADA", "EN GEL", "ROPA BLANCA"},
         {"55 G CL/L", "25 G CL/L"}},
        {3, "BOLSA DE RESIDUOS", "UN", {"ROLLO X 10", "PAQUETE X 50"},
         {"45 X 60", "50 X 70", "60 X 90", "80 X 110"},
         {"NEGRA", "VERDE", "ROJA PATOGÉNICOS", "TRANSPARENTE"}},
        {3, "PAPEL HIGIÉNICO", "ROL", {"BOLSÓN X 8", "BOLSÓN X 4"},
         {"HOJA SIMPLE 300 M", "HOJA DOBLE 30 M", "HOJA SIMPLE 80 M"}, {"BLANCO", "ECOLÓGICO"}},
        {4, "GUANTE", "PAR", {"PAR", "PAQUETE X 12"},
         {"NITRILO", "VAQUETA", "LÁTEX", "DIELÉCTRICO", "ANTICORTE"},
         {"TALLE 7", "TALLE 8", "TALLE 9", "TALLE 10"}},
        {4, "CASCO DE SEGURIDAD", "UN", {"UNIDAD"}, {"CON ARNÉS", "CON MENTONERA", "DIELÉCTRICO"},
         {"BLANCO", "AMARILLO", "AZUL", "ROJO", "VERDE"}},
        {4, "ANTEOJO DE SEGURIDAD", "UN", {"UNIDAD", "CAJA X 12"}, {"LENTE CLARO", "LENTE OSCURO", "LENTE ÁMBAR"},
         {"ANTIEMPAÑANTE", "ANTIRRAYA", "SOBRE LENTES"}},
        {4, "BOTÍN DE SEGURIDAD", "PAR", {"PAR"}, {"PUNTERA ACERO", "PUNTERA COMPOSITE", "DIELÉCTRICO"},
         {"T 38", "T 39", "T 40", "T 41", "T 42", "T 43", "T 44", "T 45"}},
        {5, "PINTURA LÁTEX", "LT", {"LATA 4 L", "LATA 10 L", "LATA 20 L"},
         {"INTERIOR", "EXTERIOR", "INTERIOR/EXTERIOR", "CIELORRASOS"},
         {"BLANCO", "MATE", "SATINADO", "BLANCO MATE"}},
        {5, "ESMALTE SINTÉTICO", "LT", {"LATA 1 L", "LATA 4 L"}, {"BRILLANTE", "SATINADO", "MATE"},
         {"BLANCO", "NEGRO", "GRIS", "ROJO", "AZUL", "VERDE", "AMARILLO"}},
        {5, "PINCEL", "UN", {"UNIDAD"}, {"N° 10", "N° 15", "N° 20", "N° 25", "N° 30"},
         {"CERDA NATURAL", "CERDA SINTÉTICA"}},
        {5, "RODILLO", "UN", {"UNIDAD"}, {"9 CM", "17 CM", "22 CM"}, {"LANA", "ESPUMA", "ANTIGOTA"}},
        {6, "CAÑO PVC", "MT", {"TIRA X 4 M", "TIRA X 6 M"}, {"40 MM", "50 MM", "63 MM", "110 MM"},
         {"3,2 MM", "2,5 MM", "CLOACAL", "PRESIÓN"}},
        {6, "CODO PVC", "UN", {"UNIDAD", "BOLSA X 10"}, {"40 MM", "50 MM", "63 MM", "110 MM"},
         {"A 90°", "A 45°"}},
        {6, "LLAVE DE PASO", "UN", {"UNIDAD"}, {"1/2''", "3/4''", "1''"},
         {"ESFÉRICA", "BRONCE", "TERMOFUSIÓN"}},
        {6, "CINTA TEFLÓN", "UN", {"UNIDAD", "CAJA X 10"}, {"12 MM X 10 M", "19 MM X 20 M", "19 MM X 50 M"},
         {"ALTA DENSIDAD", "USO GENERAL"}},
        {7, "TÓNER", "UN", {"UNIDAD"}, {"TN-1060", "TN-2370", "CE285A", "CF217A", "W1105A"},
         {"ORIGINAL", "ALTERNATIVO"}},
        {7, "MOUSE", "UN", {"UNIDAD"}, {"ÓPTICO USB", "INALÁMBRICO", "ERGONÓMICO"}, {"NEGRO", "GRIS"}},
        {7, "TECLADO", "UN", {"UNIDAD"}, {"USB", "INALÁMBRICO", "NUMÉRICO"}, {"ESPAÑOL", "LATINOAMERICANO"}},
        {7, "CABLE DE RED", "UN", {"UNIDAD"}, {"1 M", "2 M", "3 M", "5 M", "10 M"},
         {"UTP CAT 5E", "UTP CAT 6", "FTP CAT 6"}},
        {7, "PENDRIVE", "UN", {"UNIDAD"}, {"16 GB", "32 GB", "64 GB", "128 GB"}, {"USB 2.0", "USB 3.0"}},
    };
    return items;
}

struct Combination {
    // Indexes into baseItems(), and into that item's first and second lists.
    int item;
    int first;
    int second;
};

// Every description the base items make, in a fixed shuffled order so that
// the rubros mix along the article codes.
QVector<Combination> combinations(Rng& rng)
{
    QVector<Combination> all;
    const auto& items = baseItems();
    for (int i = 0; i < items.size(); ++i)
        for (int f = 0; f < items[i].first.size(); ++f)
            for (int s = 0; s < items[i].second.size(); ++s)
                all.append({i, f, s});
    // A Fisher–Yates shuffle: from the last position down to the second, each entry is swapped
    // with one drawn from positions 0 to i. The order therefore depends on the seed and on every
    // draw made before this call.
    for (qsizetype i = all.size() - 1; i > 0; --i)
        std::swap(all[i], all[rng.below(int(i + 1))]);
    return all;
}

// Codes stored at the article code's width, such as barcodes and suppliers' codes, are
// right-aligned in 25 characters.
constexpr int kArticleCodeWidth = 25;

// EAN-13 with the country prefix 779 and its check digit.
QString barcode(int serial)
{
    // The serial is padded to nine digits. Serial 1 gives 100000001, whose last nine digits are
    // "000000001", making "779000000001".
    QString digits = QStringLiteral("779") + QString::number(100000000 + serial).right(9);
    int sum = 0;
    // Digits at even positions weigh 1 and those at odd positions weigh 3. For "779000000001" the
    // sum is 7 + 21 + 9 + 3 = 40, so the check digit is (10 − 0) % 10 = 0.
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace

QString fixedCode(const QString& code, int width)
{
    const QString bare = code.trimmed();
    // Only text that is all digits once trimmed is realigned; empty text fails the test and is
    // returned as given.
    const bool digits = !bare.isEmpty() && std::all_of(bare.cbegin(), bare.cend(), [](QChar c) { return c.isDigit(); });
    // rightJustified pads with leading blanks but does not cut longer text: "1" at width 4 gives "
    // 1", a 13-digit barcode at width 25 gets 12 blanks, and "12A" is returned untouched with any
    // blanks it had.
    return digits ? bare.rightJustified(width, QLatin1Char(' ')) : code;
}

QString fixedCode(int number, int width)
{
    return fixedCode(QString::number(number), width);
}

const QVector<Rubro>& rubros()
{
    // The position in this list is the rubro index used everywhere else; index r carries the code
    // fixedCode(r + 1).
    static const QVector<Rubro> list = {
        {fixedCode(1), "Ferretería", "FER", "Ferretería", {"Tornimax", "Fixar", "Herracor"}},
        {fixedCode(2), "Electricidad", "ELE", "Electricidad", {"Luminar", "Cablesur", "Voltec"}},
        {fixedCode(3), "Librería y papelería", "LIB", "Papelera", {"Papelera Andina", "Escribia", "Folium"}},
        {fixedCode(4), "Limpieza", "LIM", "Química", {"Brillo", "Clarex", "Higienol"}},
        {fixedCode(5), "Seguridad industrial", "SEG", "Seguridad", {"Protek", "Segurtex", "Vigía"}},
        {fixedCode(6), "Pinturería", "PIN", "Pinturería", {"Colorín", "Pintacril", "Tersa"}},
        {fixedCode(7), "Plomería", "PLO", "Sanitarios", {"Hidrotec", "Acuaflex", "Plomet"}},
        {fixedCode(8), "Informática", "INF", "Informática", {"Datanet", "Compulab", "Bitek"}},
    };
    return list;
}

QString tipoCode(int rubro, int brand)
{
    // Each rubro owns three consecutive codes. Rubro 0 gets 1 to 3, rubro 1 gets 4 to 6, and rubro
    // 7 with brand 2 gets 24. The codes are distinct as long as brand stays in 0 to 2.
    return fixedCode(rubro * 3 + brand + 1);
}

QVector<Provider> makeProviders(int count)
{
    static const QStringList places = {"del Sur", "Norte", "San Martín", "Los Andes", "La Plata", "Rivadavia",
                                       "El Progreso", "Central", "Belgrano", "Patagonia", "del Litoral", "Cuyo"};
    static const QStringList forms = {"S.A.", "S.R.L.", "S.A.S."};
    static const QStringList towns = {"Rosario", "Córdoba", "Mendoza", "La Plata", "Mar del Plata",
                                      "Bahía Blanca", "Neuquén", "Santa Fe", "Paraná", "Salta"};
    static const QStringList streets = {"Av. San Martín", "Belgrano", "Av. Rivadavia", "Mitre", "Sarmiento",
                                        "Av. Libertador", "Moreno", "Urquiza", "Av. Colón", "Catamarca"};
    const int rubroCount = int(rubros().size());
    QVector<Provider> providers;
    for (int k = 0; k < count; ++k) {
        Provider p;
        // Providers take the rubros in turn. round counts the full passes over all rubros made
        // before this provider, so with 8 rubros provider k = 9 has rubro 1 and round 1.
        p.rubro = k % rubroCount;
        const int round = k / rubroCount;
        // The account is "PR" plus the 1-based index padded to four digits: k = 0 gives "PR0001",
        // and from k = 9999 onward the number simply grows longer.
        p.codigo = QStringLiteral("PR%1").arg(k + 1, 4, 10, QLatin1Char('0'));
        // The place index (round + 5 × rubro) % 12 visits all 12 places once in each run of 12
        // rounds of one rubro. For example, k = 9 takes trade word 1, place (1 + 5) % 12 = 6 and
        // form 9 % 3 = 0.
        p.razonSocial = rubros()[p.rubro].trade + QLatin1Char(' ') +
                        places[(round + p.rubro * 5) % places.size()] + QLatin1Char(' ') + forms[k % forms.size()];
        // From round 12 on the places repeat, so a counter is appended: rounds 12 to 23 get "
        // (2)", rounds 24 to 35 get " (3)".
        if (round >= places.size())
            p.razonSocial += QStringLiteral(" (%1)").arg(round / places.size() + 1);
        // Precedence makes this 71000000 + ((k × 7919) % 999999), with k % 10 as the last digit: k
        // = 2 gives "30-71015838-2".
        p.cuit = QStringLiteral("30-%1-%2").arg(71000000 + k * 7919 % 999999).arg(k % 10);
        p.domicilio = streets[k % streets.size()] + QLatin1Char(' ') + QString::number(100 + k * 37 % 4800);
        // The town changes only once every three providers.
        p.localidad = towns[(k / 3) % towns.size()];
        p.telefono = QStringLiteral("0341-4%1").arg(100000 + k * 4391 % 899999);
        providers.append(p);
    }
    return providers;
}

QVector<Article> makeArticles(int count, const QVector<Provider>& providers, Rng& rng)
{
    // Provider accounts are grouped by rubro index, keeping their order; a rubro with no provider
    // gets an empty list.
    QVector<QVector<QString>> providersByRubro(rubros().size());
    for (const Provider& p : providers)
        providersByRubro[p.rubro].append(p.codigo);
    const QVector<Combination> combos = combinations(rng);
    // A separate serial for each rubro, so ids run from prefix + "00001" within each rubro, for
    // example "FER00001", "FER00002".
    QVector<int> serialByRubro(rubros().size(), 0);

    QVector<Article> articles;
    articles.reserve(count);
    for (int i = 0; i < count; ++i) {
        // i wraps around the shuffled combinations, so descriptions repeat after combos.size()
        // articles.
        const Combination& c = combos[i % combos.size()];
        const BaseItem& item = baseItems()[c.item];
        const Rubro& rubro = rubros()[item.rubro];
        Article a;
        a.id = rubro.prefix + QString::number(++serialByRubro[item.rubro]).rightJustified(5, QLatin1Char('0'));
        a.descripcion = item.name + QLatin1Char(' ') + item.first[c.first] + QLatin1Char(' ') + item.second[c.second];
        // model is 0 on the first pass and gets no suffix; article combos.size() + 3 has model 1
        // and gets " MOD. 2".
        if (const int model = i / int(combos.size()); model > 0)
            a.descripcion += QStringLiteral(" MOD. %1").arg(model + 1);
        // The barcode comes from the article's position, not from a draw, so it stays distinct for
        // each article.
        a.codigoBarra = fixedCode(barcode(i + 1), kArticleCodeWidth);
        // Each article draws in a fixed order: type brand, presentation, the provider chance, the
        // provider pick, then price and cents. Changing this order changes every later article and
        // every later user of the same Rng.
        a.tipo = tipoCode(item.rubro, rng.below(3));
        a.rubro = rubro.id;
        a.unidad = item.unit;
        a.presentacion = item.presentations[rng.below(int(item.presentations.size()))];
        const auto& candidates = providersByRubro[item.rubro];
        // The || stops before chance(3) when the rubro has no provider, so no draw is made then.
        // Otherwise about 3% of articles get no provider, and pick draws only when a provider is
        // kept.
        a.proveedor = candidates.isEmpty() || rng.chance(3) ? QString() : rng.pick(candidates);
        if (!a.proveedor.isEmpty())
            a.codigoProveedor = fixedCode(QString::number(400000 + i), kArticleCodeWidth);
        // Whole units from 50 to 50000 plus 0 to 99 cents.
        a.precio = rng.between(50, 50000) + rng.below(100) / 100.0;
        articles.append(a);
    }
    return articles;
}

} // namespace data::demo
