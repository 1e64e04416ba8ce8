#pragma once

namespace vouchers::stock {

struct PosteoStock;

// Discharges the production inputs of the posted articles into one input
// voucher ("PE", branch 0001, letter X) with the sign `signo`, and records
// its number as used. Throws nothing of its own: a failed statement goes to
// the posting's failure exit through `ejecuta`.
void DescargaInsumos(PosteoStock& s, short signo);

} // namespace vouchers::stock
