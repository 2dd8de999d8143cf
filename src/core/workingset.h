// Hands memory the program no longer uses back to the system.
#pragma once

namespace verbo {

// Returns freed heap pages to the operating system (the resident set shrinks).
void releaseWorkingSet();

} // namespace verbo
