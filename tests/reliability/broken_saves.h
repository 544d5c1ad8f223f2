#pragma once
// A table of damaged data folders made from a real save: the file cut at and between pages, bytes
// flipped in the header, the WAL and the data pages, a foreign database, and values out of their
// ranges. Each must start cleanly and the auto-player must finish from it.
#include <string>

namespace sixrooms::reliab {

int RunBrokenSaves(const std::string& work);

}  // namespace sixrooms::reliab
