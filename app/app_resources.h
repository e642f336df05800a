#pragma once

namespace tamsorel {

// Registers the bundled resources (fonts, images). They live in a static
// library, whose resource registration the linker drops unless something
// refers to it; every program that draws calls this once before it does.
void initAppResources();

} // namespace tamsorel
