/// `lettrage`: the party lines of the owner's tenants and suppliers on an account of class 4 get
/// the key of their V35 voucher, which an invoice and the payments in its slots share, so that the
/// payment allocation pairs each payment with the invoice of the same account and key. Nature,
/// VAT, contribution and bank lines, and party lines on other accounts (the deposit account among
/// them), keep an empty key.

#include "conversion/families.h"
#include "conversion/loans/matching_key.h"

#include "base/error.h"
#include "base/text.h"

namespace drf::conversion {

std::string matchingKey(int voucher)
{
    if (voucher < 0 || voucher > highestKeyedVoucher)
        throw Error("Pièce " + std::to_string(voucher) +
                    " : numéro hors des clés de lettrage de 4 caractères (0 à " +
                    std::to_string(highestKeyedVoucher) + ")");
    if (voucher < 10'000)
        return std::to_string(voucher);
    constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int rest = voucher - 10'000;
    std::string key(4, ' ');
    for (int i = 3; i > 0; --i) {
        key[static_cast<std::size_t>(i)] = digits[static_cast<std::size_t>(rest % 36)];
        rest /= 36;
    }
    key[0] = static_cast<char>('A' + rest);
    return key;
}

void matchEntries(ConversionRun& run)
{
    for (auto& line : run.ledger.lines()) {
        const auto kind = line.lineKind();
        if (line.propr != run.propr ||
            (kind != tables::LineKind::Tenant && kind != tables::LineKind::Supplier))
            continue;
        if (trimLeft(line.compte).starts_with('4'))
            line.lettrage = matchingKey(line.piecev35);
    }
}

} // namespace drf::conversion
