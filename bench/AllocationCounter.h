#pragma once
// Every operator new in the bench binary is counted, so a steady frame can be shown to make none.
namespace qb::bench {

long long allocations();

}  // namespace qb::bench
