/* images.h: what the engine's lifecycle needs of its image importers. */
#pragma once

namespace velt::media::engine {

/* Closes every importer still open and releases the imaging component (when the engine stops). */
void closeAllImporters();

} // namespace velt::media::engine
