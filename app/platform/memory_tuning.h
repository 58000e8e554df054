#pragma once

namespace orvanta {

// Large documents (a .exam with 100 MB of pictures) are read and written as a
// handful of big blocks. By default each block is a fresh mapping from the
// system, and touching fresh pages is the dominant cost on some machines; this
// keeps freed memory in the process for the next block. Call once at start.
void keepFreedMemoryForReuse();

} // namespace orvanta
