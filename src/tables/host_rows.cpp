/*
 * Turns a number from 1 to 5 into the matching numbered column of a lot; any other number, 0
 * included, gives a default `Decimal` and not an error.
 */
#include "tables/host_rows.h"

namespace drf::tables {

Decimal Lot::nbmill(int key) const
{
    switch (key) {
    case 1:
        return nbmill1;
    case 2:
        return nbmill2;
    case 3:
        return nbmill3;
    case 4:
        return nbmill4;
    case 5:
        return nbmill5;
    default:
        return {};
    }
}

Decimal Lot::base(int key) const
{
    switch (key) {
    case 1:
        return base1;
    case 2:
        return base2;
    case 3:
        return base3;
    case 4:
        return base4;
    case 5:
        return base5;
    default:
        return {};
    }
}

} // namespace drf::tables
