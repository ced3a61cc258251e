#pragma once
/// The revenue and charge natures of every sample host, with their grouping codes, so that a
/// test names what it books: `{rent, 800.00_eur}`, `{repairs, 1200.00_eur}`.

#include <string_view>

namespace drf::samplehost {

/// A revenue nature, a code of `revenus`.
struct Revenue
{
    int code;
};

/// A charge nature, a code of `charg`.
struct Charge
{
    int code;
};

inline constexpr Revenue rent{1};       ///< rent, grouping 101
inline constexpr Revenue provisions{2}; ///< charge provisions, grouping 210
inline constexpr Revenue taxRefund{3};  ///< property tax recovered from the tenant, grouping 102
inline constexpr Revenue grant{4};      ///< grants and insurance payments, grouping 103
inline constexpr Revenue feesBilled{5}; ///< fees billed to the tenant, grouping 310

inline constexpr Charge repairs{1};        ///< repairs and upkeep, grouping 320
inline constexpr Charge insurance{2};      ///< insurance premiums, grouping 350
inline constexpr Charge propertyTax{3};    ///< property taxes, grouping 330
inline constexpr Charge managementFees{4}; ///< management fees, grouping 310
inline constexpr Charge recoverable{5};    ///< recoverable charges, grouping 210
inline constexpr Charge coownership{6};    ///< co-ownership provisions, grouping 380
inline constexpr Charge loanCapital{7};    ///< loan capital, grouping 0 (not deductible)
inline constexpr Charge loanInterest{8};   ///< loan interest, grouping 340
inline constexpr Charge loanInsurance{9};  ///< loan insurance, grouping 350
inline constexpr Charge eviction{10};      ///< eviction and rehousing costs, grouping 370

} // namespace drf::samplehost
