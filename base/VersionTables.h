// The engine's change count over all its tables, for the caches that read several of them.
#pragma once

#include <cstdint>

// The latest version given to any table: it stays the same while no table is created,
// changed or destroyed.
uint64_t DerniereVersionTables();
