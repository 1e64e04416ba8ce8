#pragma once

namespace ado {

// The C library keeps the heap it freed for the next large text (a script of
// thousands of statements and its copies): blocks up to 32 MB come from its
// heap rather than a mapping of their own, and up to 64 MB of free heap stays
// in place instead of going back to the system at once; the idle result
// blocks' release (LargeBlock) hands the free pages back. Set once, as the
// first link opens.
void keepFreedHeap();

} // namespace ado
