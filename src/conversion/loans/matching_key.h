#pragma once
/// The matching key `lettrage` of a converted ledger line, made from its V35 voucher number.
///
/// The copy's key holds 4 characters. A voucher up to 9999 is its own digits ("125"); a larger
/// one is a capital letter followed by three base-36 characters, so that every voucher up to
/// 1,223,055 has a key of its own and none of them reads like a smaller voucher.

#include <string>

namespace drf::conversion {

/// The highest voucher number that has a key.
constexpr int highestKeyedVoucher = 10'000 + 26 * 36 * 36 * 36 - 1;

/// The key of `voucher`; an error for a negative voucher or one above `highestKeyedVoucher`.
std::string matchingKey(int voucher);

} // namespace drf::conversion
