#pragma once

class QString;

namespace orvanta {

// Registers every .ttf/.otf file of `folder` with the application (the program
// passes its data/fonts folder). Returns how many files were taken; a missing
// folder or an unreadable file is skipped, and the system fonts stand in.
int loadBundledFonts(const QString& folder);

} // namespace orvanta
