#include "Allocateur.h"

#include <malloc.h>

void ReglerAllocateur() {
  // glibc serves a block above the mmap threshold with a mapping of its own, unmapped when it
  // is freed, and gives the top of the heap back once more than the trim threshold is free
  // there: the PDF writer and the print engines take and free such blocks for every page.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}
