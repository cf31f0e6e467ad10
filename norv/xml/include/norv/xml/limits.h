#pragma once
// What one XML document may hold, for both readers. The game's own files stay
// far below these; beyond them a load is refused before libxml2 spends time
// or memory on it (libxml2's duplicate-attribute check grows with the square
// of an element's attributes).

namespace norv::xml {

inline constexpr int max_document_bytes = 32 * 1024 * 1024;
inline constexpr int max_attributes_per_element = 1000;

} // namespace norv::xml
