#pragma once

#include <QString>

namespace ado {
class Connection;
}

namespace data {

// How much the demo data holds. The defaults give a realistic office; the
// benchmarks ask for more (e.g. 100,000 request lines over 5,000 articles).
struct DemoScale {
    int articles = 3000;
    int providers = 60;
    int pendingRequestLines = 600;   // lines with ESTADO 1
    int accountingEntries = 400;     // rows of other vouchers in MV_ASIENTOS
};

// Counts that a freshly filled demo database holds beyond the scale: the
// saved quote requests and what they took.
namespace demo {
constexpr int kUsers = 8;
constexpr int kCostCentres = 12;
constexpr int kSavedQuoteLines = 3;      // per saved quote request (three of them)
constexpr int kNextQuoteNumber = 4;      // "SCOT" number the receipt book proposes
// Stored vouchers with lines, for loading into a new voucher: a customer's
// order partly delivered, the delivery note made from it with a line partly
// invoiced, and a supplier's invoice (its account is the first provider's).
inline constexpr char kOrderToLoad[] = "000100000045X";
inline constexpr char kDeliveryNoteToLoad[] = "000100000121R";
inline constexpr char kPurchaseInvoiceToLoad[] = "000300004518A";
}

// Fills an empty main database (created from the embedded schema) in one
// transaction. The same scale always gives the same rows.
void fillDemoData(ado::Connection& gestion, const DemoScale& scale = {});

// Fills an empty statistics database: its configuration rows.
void fillStatisticsDemoData(ado::Connection& estadisticas);

// Writes FOLDER/avrelon.ini mapping `server` to the SQLite folder "." (the
// program folder), which is FOLDER when the program runs from there.
void writeDemoSettings(const QString& folder, const QString& server);

// The whole demo: avrelon.ini with server DEMO, GESTION.sqlite and
// TQ_ESTADISTICAS.sqlite created and filled. Makes FOLDER the program folder.
void createDemoFolder(const QString& folder, const DemoScale& scale = {});

} // namespace data
